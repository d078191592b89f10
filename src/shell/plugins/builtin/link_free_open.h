#pragma once
// Opening a checked path without following any link on the way. The scope check resolves
// every link first, so the checked path holds none; opening it again by name would follow
// whatever link was put in its place since. Here no component may be a link: one that
// appeared after the check fails with ELOOP and the operation acts on nothing outside.
// openat2 with RESOLVE_NO_SYMLINKS where the kernel has it, else a walk from "/" that opens
// each component with O_NOFOLLOW.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>

namespace quillmark::shell::plugins {

// An owned file descriptor; closed when destroyed.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A descriptor or the errno of the failure (ELOOP: a link stood on the way).
struct Opened {
  UniqueFd fd;
  int error = 0;
  explicit operator bool() const { return static_cast<bool>(fd); }
};

// Opens the absolute `path` with `flags` (O_NOFOLLOW and O_CLOEXEC are added), following
// no link in any component. With O_PATH a final link is opened as the link itself.
Opened open_without_links(const std::filesystem::path& path, int flags, mode_t mode = 0);

// The walk alone, whatever the kernel has (for the tests of the fallback).
Opened open_by_walk_without_links(const std::filesystem::path& path, int flags, mode_t mode = 0);

// The folder that holds the last component of `path` (an O_PATH descriptor for the *at
// calls), and that component's name. The root itself has no parent: ENOENT.
struct OpenedParent {
  Opened folder;
  std::string name;
};
OpenedParent open_parent_without_links(const std::filesystem::path& path);

// Creates the folder `path` and its missing parents; no link on the way is followed.
// 0 or the errno.
int create_folders_without_links(const std::filesystem::path& path);

// Removes `name` in `folder` and, for a folder, everything below it; links are removed,
// never followed. 0 or the errno.
int remove_tree_at(int folder, const std::string& name);

}  // namespace quillmark::shell::plugins
