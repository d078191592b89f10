#include "common/files/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillmark::files {
namespace {

std::string system_error(const std::filesystem::path& file) {
  return std::string(std::strerror(errno)) + " (" + file.string() + ")";
}

std::string temp_name(const std::filesystem::path& file) {
  unsigned long long salt = 0;
  if (getrandom(&salt, sizeof salt, 0) != sizeof salt)
    salt = static_cast<unsigned long long>(::getpid());
  return "." + file.filename().string() + "." + std::to_string(salt) + ".tmp";
}

}  // namespace

Status replace_file(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::path temp = file.parent_path() / temp_name(file);
  // 0666 less the umask, as a plain create would give.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ok_status();
}

}  // namespace quillmark::files
