/*
 * Opens, creates and deletes by path without passing through a link. open_without_links asks the
 * kernel's openat2 first and falls back to walk_without_links when that call doesn't exist; what
 * it learns is kept in openat2_support for later calls. The walk and the recursive create share
 * walk_folders, which moves from folder to folder by descriptor and leaves the opening of the next
 * name to the step it is given. Removal goes downward from a folder descriptor and a name.
 */
#include "shell/plugins/builtin/link_free_open.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace quillmark::shell::plugins {
namespace {

namespace fs = std::filesystem;

// With O_PATH a folder on the way needs search permission, not read permission.
constexpr int kFolderStep = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

Opened failed(int error) { return Opened{UniqueFd(), error}; }

// The names below the root; nothing when a "." or ".." is among them (a checked path
// holds neither, so one here is a caller's mistake, not something to fold).
bool components(const fs::path& path, std::vector<std::string>& names) {
  for (const auto& part : path.relative_path()) {
    const std::string& name = part.native();
    if (name.empty()) continue;  // a trailing separator
    if (name == "." || name == "..") return false;
    names.push_back(name);
  }
  return true;
}

// O_PATH with O_NOFOLLOW opens a link as itself, so O_DIRECTORY then fails with ENOTDIR:
// tell that apart from a plain file on the way.
int link_or(int folder, const std::string& name, int error) {
  struct stat info {};
  // The caller's errno comes in as `error`, since this fstatat may overwrite it.
  if (error == ENOTDIR && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    return ELOOP;
  }
  return error;
}

Opened open_root(int flags, mode_t mode) {
  int fd = ::open("/", flags | O_CLOEXEC, mode);
  return fd < 0 ? failed(errno) : Opened{UniqueFd(fd)};
}

// Opens each folder on the way from the root with O_NOFOLLOW; `step` may create a
// missing one. The last folder opened, or the errno.
template <class Step>
Opened walk_folders(const std::vector<std::string>& names, std::size_t count, Step step) {
  // For /home/a/x.txt and a count of 2 this opens "/", "home" and "a"; "x.txt" is left to the
  // caller.
  Opened folder = open_root(O_PATH | O_DIRECTORY, 0);
  for (std::size_t i = 0; folder && i < count; ++i) {
    int next = step(folder.fd.get(), names[i]);
    if (next < 0) return failed(link_or(folder.fd.get(), names[i], errno));
    // Closes the folder just left, whose descriptor had to last until the next one was opened
    // relative to it.
    folder.fd = UniqueFd(next);
  }
  return folder;
}

Opened walk_without_links(const fs::path& path, int flags, mode_t mode) {
  std::vector<std::string> names;
  if (!path.is_absolute() || !components(path, names)) return failed(EINVAL);
  // The path is "/" itself, so there is no last name to open from a parent.
  if (names.empty()) return open_root(flags, mode);
  Opened folder = walk_folders(names, names.size() - 1, [](int at, const std::string& name) {
    return ::openat(at, name.c_str(), kFolderStep);
  });
  if (!folder) return folder;
  // Only the last name gets the caller's flags and mode; the folders before it were opened with
  // kFolderStep.
  int fd = ::openat(folder.fd.get(), names.back().c_str(), flags, mode);
  if (fd < 0) return failed(link_or(folder.fd.get(), names.back(), errno));
  return Opened{UniqueFd(fd)};
}

// Unknown until first tried; then whether this kernel has openat2.
std::atomic<int> openat2_support{-1};

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

Opened open_without_links(const fs::path& path, int flags, mode_t mode) {
  flags |= O_NOFOLLOW | O_CLOEXEC;
  // Both -1 and 1 try the call; 0 goes straight to the walk. Relaxed order is enough because the
  // flag guards no other data: threads racing here at worst each find out for themselves.
  if (openat2_support.load(std::memory_order_relaxed) != 0) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    // openat2 fails with EINVAL when it gets a mode without a creating flag, where openat ignores
    // the mode.
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (fd >= 0) {
      openat2_support.store(1, std::memory_order_relaxed);
      return Opened{UniqueFd(static_cast<int>(fd))};
    }
    // Another error, such as ELOOP for a link, is the answer about this path; the walk is only for
    // a kernel without the call.
    if (errno != ENOSYS) return failed(errno);
    openat2_support.store(0, std::memory_order_relaxed);
  }
  return walk_without_links(path, flags, mode);
}

Opened open_by_walk_without_links(const fs::path& path, int flags, mode_t mode) {
  return walk_without_links(path, flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

OpenedParent open_parent_without_links(const fs::path& path) {
  fs::path name = path.filename();
  // The filename is empty for "/" and also for a path that ends in a slash.
  if (name.empty() || name == "." || name == "..") return {failed(ENOENT), {}};
  return {open_without_links(path.parent_path(), O_PATH | O_DIRECTORY), name.native()};
}

int create_folders_without_links(const fs::path& path) {
  std::vector<std::string> names;
  if (!path.is_absolute() || !components(path, names)) return EINVAL;
  Opened last = walk_folders(names, names.size(), [](int at, const std::string& name) {
    int fd = ::openat(at, name.c_str(), kFolderStep);
    if (fd >= 0 || errno != ENOENT) return fd;
    // EEXIST means the name was made since the first openat. The second one decides: a folder is
    // accepted, while a file or a link fails the step.
    if (::mkdirat(at, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    return ::openat(at, name.c_str(), kFolderStep);
  });
  return last ? 0 : last.error;
}

int remove_tree_at(int folder, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ::unlinkat(folder, name.c_str(), 0) == 0 ? 0 : errno;

  int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return link_or(folder, name, errno);
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    int error = errno;
    ::close(fd);
    return error;
  }
  // The names are gathered before anything is deleted, since POSIX leaves open whether readdir
  // still shows entries removed during a listing.
  std::vector<std::string> children;
  while (const dirent* entry = ::readdir(listing)) {
    std::string child = entry->d_name;
    if (child != "." && child != "..") children.push_back(std::move(child));
  }
  int error = 0;
  // The first failure stops the loop and leaves the rest in place. The listing stays open
  // meanwhile because its descriptor is the base for the children, so each level of depth holds
  // one descriptor.
  for (const auto& child : children) {
    error = remove_tree_at(::dirfd(listing), child);
    if (error != 0) break;
  }
  ::closedir(listing);
  if (error != 0) return error;
  // Works only on an empty folder: an entry added after the listing makes it fail.
  return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

}  // namespace quillmark::shell::plugins
