#include "common/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace quillmark::files {
namespace {

std::string system_error(const std::filesystem::path& file) {
  return std::string(std::strerror(errno)) + " (" + file.string() + ")";
}

// ".<name>.<pid>.<salt>.tmp": the writer's process id tells a temporary file that a killed
// write left from one still being written.
std::string temp_name(const std::filesystem::path& file) {
  unsigned long long salt = 0;
  if (getrandom(&salt, sizeof salt, 0) != sizeof salt) salt = 0;
  return "." + file.filename().string() + "." + std::to_string(::getpid()) + "." +
         std::to_string(salt) + ".tmp";
}

// The writer's process id when `name` is one of our temporary files.
std::optional<pid_t> temp_file_writer(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (!name.starts_with('.') || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_suffix(kSuffix.size());
  auto salt_dot = name.rfind('.');
  if (salt_dot == std::string_view::npos || salt_dot == 0) return std::nullopt;
  auto pid_dot = name.rfind('.', salt_dot - 1);
  if (pid_dot == std::string_view::npos || pid_dot == 0) return std::nullopt;
  auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  std::string_view pid_text = name.substr(pid_dot + 1, salt_dot - pid_dot - 1);
  if (!digits(pid_text) || !digits(name.substr(salt_dot + 1))) return std::nullopt;
  pid_t pid = 0;
  auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
  if (error != std::errc() || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

void remove_stale_temp_files(const std::filesystem::path& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    auto writer = temp_file_writer(entry->d_name);
    if (!writer || *writer == ::getpid()) continue;
    if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}

Status replace_file(const std::filesystem::path& file, std::string_view text, mode_t mode) {
  std::filesystem::path temp = file.parent_path() / temp_name(file);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return Error(system_error(temp));
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Error failure(system_error(temp));
      ::close(fd);
      ::unlink(temp.c_str());
      return failure;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    Error failure(system_error(temp));
    ::close(fd);
    ::unlink(temp.c_str());
    return failure;
  }
  ::close(fd);
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    Error failure(system_error(file));
    ::unlink(temp.c_str());
    return failure;
  }
  remove_stale_temp_files(file.parent_path());
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ok_status();
}

}  // namespace quillmark::files
