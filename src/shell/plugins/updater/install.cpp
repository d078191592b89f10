/*
 * Finds the running program's file and puts new bytes in its place by way of a temporary file. The
 * temporary is written, given its mode, flushed and closed before the rename, and that order is
 * what keeps an incomplete file from taking the program's name. A guard object owns the descriptor
 * and the path, so a return before the rename leaves the target as it was.
 */
#include "shell/plugins/updater/install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quillmark::shell::updater {
namespace {

// Reads errno, so it has to run before another system call can overwrite it.
Error system_error(const std::string& what) { return Error(what + ": " + std::strerror(errno)); }

// Closes the descriptor and removes the half-written file unless released.
class TemporaryFile {
 public:
  TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  Status close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor doesn't close the same number again, even when the
    // close fails.
    fd_ = -1;
    if (::close(fd) != 0) return system_error("Failed to close the new executable");
    return ok_status();
  }
  void keep() { kept_ = true; }

 private:
  int fd_;
  std::string path_;
  bool kept_ = false;
};

Status write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // A write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // remaining 6.
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return system_error("Failed to write the new executable");
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return ok_status();
}

}  // namespace

Result<std::filesystem::path> running_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return Error("Failed to resolve the running executable: " + error.message());
  // The kernel marks a file that was removed while running; there is nothing to replace.
  if (path.string().ends_with(" (deleted)")) {
    return Error("The running executable has been removed: " + path.string());
  }
  return path;
}

Status replace_executable(const std::filesystem::path& executable, std::string_view package) {
  if (package.empty()) return Error("The update package is empty");
  const auto folder = executable.parent_path();
  // The temporary sits in the target's own folder because a rename can't cross file systems. For
  // /opt/app/demo the pattern is /opt/app/.demo.update-XXXXXX, and mkostemp writes the real name
  // over the X's in place.
  std::string pattern = (folder / ("." + executable.filename().string() + ".update-XXXXXX"));
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return system_error("Failed to create the new executable in " + folder.string());
  TemporaryFile file(fd, pattern);

  QM_TRY(write_all(file.fd(), package));
  // mkostemp creates the file for its owner only, without execute permission.
  if (::fchmod(file.fd(), 0755) != 0) return system_error("Failed to make the update executable");
  if (::fsync(file.fd()) != 0) return system_error("Failed to flush the new executable");
  QM_TRY(file.close());
  if (::rename(file.path().c_str(), executable.c_str()) != 0) {
    return system_error("Failed to replace " + executable.string());
  }
  // From here the temporary name no longer exists, so the destructor has nothing to remove.
  file.keep();

  // The rename itself must reach the disk too.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the folder is not an error, since the new file is already in place.
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return ok_status();
}

}  // namespace quillmark::shell::updater
