#include "shell/plugins/builtin/fs_plugin.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "shell/ipc/decode_args.h"
#include "shell/permissions/path_scope.h"
#include "shell/plugins/builtin/arguments.h"
#include "shell/plugins/builtin/granted_paths.h"
#include "shell/plugins/builtin/link_free_open.h"

namespace quillmark::shell::plugins {
namespace {

namespace fs = std::filesystem;
using permissions::resolve_path;
using permissions::resolved_path_in_scopes;

// Only the lookup of granted paths depends on this; the scopes are matched the same way for both.
// A path picked in a save dialog is therefore refused as the source of a read or a copy unless a
// scope covers it as well.
enum class Access { Read, Write };

// Turns an escape into one byte, so UTF-8 names come back byte by byte: "a%20b" gives "a b", and
// "%C3%A9" gives the two bytes of one letter. A percent sign with fewer than two characters after
// it, as in "100%", or with no number after it, as in "%zz", stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      auto hex = std::string(text.substr(i + 1, 2));
      char* end = nullptr;
      long value = std::strtol(hex.c_str(), &end, 16);
      if (hex.size() == 2 && end == hex.c_str() + 2) {
        out += static_cast<char>(value);
        // Skips the two digits; the loop's own ++i steps over the percent sign.
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A path the call may touch: as the page sent it (for error texts) and resolved.
struct Checked {
  std::string requested;
  fs::path path;
};

Error forbidden(const std::string& requested) { return Error("forbidden path: " + requested); }

// The resolved path when the call may touch it. It holds no link; the operations open it
// with open_without_links, so a link put in its place after the check is refused.
Result<Checked> permitted(const PluginCall& call, const std::string& requested, Access access) {
  // The kernel would stop at a NUL, so what was checked would not be what is opened.
  if (requested.find('\0') != std::string::npos) return forbidden(requested);
  // Grants and scopes are compared with the resolved form, so a link inside a scope that leads
  // outside it is judged by where it leads.
  auto resolved = resolve_path(requested);
  if (!resolved) return forbidden(requested);
  if (access == Access::Write && is_granted_for_this_run(*resolved)) {
    return Checked{requested, *resolved};
  }
  // Without the base folders the scopes can't be matched, so failing to find them refuses the
  // call.
  auto folders = permissions::app_base_folders();
  if (!folders) return forbidden(requested);
  if (!resolved_path_in_scopes(call.scopes, *resolved, *folders)) return forbidden(requested);
  return Checked{requested, *resolved};
}

// The `path` argument, decoded and permitted.
Result<Checked> path_argument(const PluginCall& call, Access access) {
  QM_TRY_ASSIGN(auto args, decode_args(kPathArgs, call.invoke));
  return permitted(call, args.path, access);
}

// A link met on the way is the scope's refusal; anything else is the operation's own.
Error failure(const Checked& checked, int error, const std::string& text) {
  if (error == ELOOP) return forbidden(checked.requested);
  return Error(text);
}

// The errno comes in as an argument, so the string work done here can't change it.
Error fs_error(std::string_view what, const Checked& checked, int error) {
  return failure(checked, error,
                 "failed to " + std::string(what) + " " + checked.path.string() + ": " +
                     std::generic_category().message(error));
}

// Writes all of `data`; 0 or the errno.
int write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than offered: of 100 bytes 60 may go first, and the next round
    // offers the other 40. A write interrupted by a signal before it took anything is tried again.
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Reads to the end; the errno of a failed read.
int read_all(int fd, Bytes& out) {
  std::uint8_t buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    // Each piece is appended at once, so a later failure leaves the bytes read so far in `out`;
    // read_bytes then drops them.
    out.insert(out.end(), buffer, buffer + n);
  }
}

// Copies to the end of `from`; 0 or the errno.
int copy_all(int from, int to) {
  std::uint8_t buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // End of file and failure both stop the copy, but only the second has an errno to report.
    if (n <= 0) return n < 0 ? errno : 0;
    if (int error = write_all(to, buffer, static_cast<std::size_t>(n)); error != 0) return error;
  }
}

Result<Bytes> read_bytes(const Checked& checked) {
  Opened file = open_without_links(checked.path, O_RDONLY);
  if (!file) {
    return failure(checked, file.error, "failed to open file at path: " + checked.path.string());
  }
  Bytes bytes;
  // A folder can be opened with O_RDONLY but not read, so it fails here and not at the open.
  if (read_all(file.fd.get(), bytes) != 0) {
    return Error("failed to read file at path: " + checked.path.string());
  }
  return bytes;
}

// write_file and write_text_file: the raw body is the content; the `path` header (URI
// encoded) names the file and `options` (JSON) may ask to append or not to create.
Result<PluginReply> write_from_body(const PluginCall& call) {
  const auto* body = std::get_if<Bytes>(&call.invoke.payload);
  const auto* path_header = call.invoke.header("path");
  if (body == nullptr || path_header == nullptr) {
    return Error("unexpected invoke body: expected raw bytes with a path header");
  }
  QM_TRY_ASSIGN(auto options, write_options(call.invoke));
  QM_TRY_ASSIGN(auto checked, permitted(call, percent_decode(*path_header), Access::Write));
  bool append = options.append.value_or(false);
  bool create = options.create.value_or(true);
  int flags = O_WRONLY | (append ? O_APPEND : O_TRUNC) | (create ? O_CREAT : 0);
  // 0666 less the umask, as a plain create would give.
  Opened file = open_without_links(checked.path, flags, 0666);
  if (!file) return failure(checked, file.error, "failed to open file: " + checked.path.string());
  if (write_all(file.fd.get(), body->data(), body->size()) != 0) {
    return Error("failed to write file: " + checked.path.string());
  }
  return PluginReply(Json());
}

// Whole milliseconds since the epoch, the rest cut off: 2 s and 345678901 ns give 2345.
std::int64_t millis(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// The checked path holds no link, so stat and lstat see the same file; a link put there
// since the check is described as itself, never followed.
Result<PluginReply> stat_path(const PluginCall& call) {
  QM_TRY_ASSIGN(auto checked, path_argument(call, Access::Read));
  Opened file = open_without_links(checked.path, O_PATH);
  struct stat info {};
  if (!file || ::fstat(file.fd.get(), &info) != 0) {
    return failure(checked, file.error, "failed to get metadata of path: " + checked.path.string());
  }
  return PluginReply(Json{{"isFile", S_ISREG(info.st_mode)},
                          {"isDirectory", S_ISDIR(info.st_mode)},
                          {"isSymlink", S_ISLNK(info.st_mode)},
                          {"size", static_cast<std::uint64_t>(info.st_size)},
                          {"mtime", millis(info.st_mtim)},
                          {"atime", millis(info.st_atim)},
                          {"birthtime", Json()},
                          {"readonly", (info.st_mode & S_IWUSR) == 0},
                          {"mode", info.st_mode}});
}

// The last component itself isn't opened and may be missing, as a new folder or the target of a
// rename usually is.
Result<OpenedParent> parent_of(const Checked& checked, std::string_view what) {
  OpenedParent parent = open_parent_without_links(checked.path);
  if (!parent.folder) return fs_error(what, checked, parent.folder.error);
  return parent;
}

Result<PluginReply> list_folder(const PluginCall& call) {
  QM_TRY_ASSIGN(auto checked, path_argument(call, Access::Read));
  Opened folder = open_without_links(checked.path, O_RDONLY | O_DIRECTORY);
  if (!folder) return fs_error("read directory", checked, folder.error);
  DIR* listing = ::fdopendir(folder.fd.get());
  if (listing == nullptr) return fs_error("read directory", checked, errno);
  folder.fd.release();  // the listing owns it now
  Json entries = Json::array();
  while (const dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A link is listed as a link: what it points at may lie outside the scopes.
    struct stat info {};
    bool known = ::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    entries.push_back({{"name", std::move(name)},
                       {"isDirectory", known && S_ISDIR(info.st_mode)},
                       {"isFile", known && S_ISREG(info.st_mode)},
                       {"isSymlink", known && S_ISLNK(info.st_mode)}});
  }
  ::closedir(listing);
  return PluginReply(std::move(entries));
}

Result<PluginReply> make_folder(const PluginCall& call) {
  QM_TRY_ASSIGN(auto args, decode_args(kPathWithOptionsArgs, call.invoke));
  QM_TRY_ASSIGN(auto checked, permitted(call, args.path, Access::Write));
  if (args.recursive()) {
    int error = create_folders_without_links(checked.path);
    if (error != 0) return fs_error("create directory", checked, error);
    return PluginReply(Json());
  }
  QM_TRY_ASSIGN(auto parent, parent_of(checked, "create directory"));
  if (::mkdirat(parent.folder.fd.get(), parent.name.c_str(), 0777) != 0) {
    int error = errno;
    struct stat info {};
    // An existing folder is no failure, as with a recursive create.
    bool folder_there =
        error == EEXIST &&
        ::fstatat(parent.folder.fd.get(), parent.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(info.st_mode);
    if (!folder_there) return fs_error("create directory", checked, error);
  }
  return PluginReply(Json());
}

Result<PluginReply> remove_path(const PluginCall& call) {
  QM_TRY_ASSIGN(auto args, decode_args(kPathWithOptionsArgs, call.invoke));
  QM_TRY_ASSIGN(auto checked, permitted(call, args.path, Access::Write));
  OpenedParent parent = open_parent_without_links(checked.path);
  // Nothing there is nothing to remove.
  if (!parent.folder && parent.folder.error == ENOENT) return PluginReply(Json());
  if (!parent.folder) return fs_error("remove", checked, parent.folder.error);
  int at = parent.folder.fd.get();
  const char* name = parent.name.c_str();
  struct stat info {};
  if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return PluginReply(Json());
    return fs_error("remove", checked, errno);
  }
  int error = 0;
  if (args.recursive()) {
    error = remove_tree_at(at, parent.name);
  } else if (::unlinkat(at, name, S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0) {
    error = errno;
  }
  if (error != 0 && error != ENOENT) return fs_error("remove", checked, error);
  return PluginReply(Json());
}

Result<PluginReply> rename_path(const PluginCall& call) {
  QM_TRY_ASSIGN(auto args, decode_args(kRenameArgs, call.invoke));
  QM_TRY_ASSIGN(auto from, permitted(call, args.from, Access::Write));
  QM_TRY_ASSIGN(auto to, permitted(call, args.to, Access::Write));
  QM_TRY_ASSIGN(auto from_parent, parent_of(from, "rename"));
  QM_TRY_ASSIGN(auto to_parent, parent_of(to, "rename"));
  if (::renameat(from_parent.folder.fd.get(), from_parent.name.c_str(), to_parent.folder.fd.get(),
                 to_parent.name.c_str()) != 0) {
    return fs_error("rename", from, errno);
  }
  return PluginReply(Json());
}

Result<PluginReply> copy_file(const PluginCall& call) {
  QM_TRY_ASSIGN(auto args, decode_args(kCopyArgs, call.invoke));
  QM_TRY_ASSIGN(auto from, permitted(call, args.from, Access::Read));
  QM_TRY_ASSIGN(auto to, permitted(call, args.to, Access::Write));
  Opened source = open_without_links(from.path, O_RDONLY);
  struct stat info {};
  if (!source) return fs_error("copy", from, source.error);
  if (::fstat(source.fd.get(), &info) != 0) return fs_error("copy", from, errno);
  if (!S_ISREG(info.st_mode)) return fs_error("copy", from, EINVAL);
  Opened target = open_without_links(to.path, O_WRONLY | O_CREAT | O_TRUNC, info.st_mode & 07777);
  if (!target) return fs_error("copy", to, target.error);
  int error = copy_all(source.fd.get(), target.fd.get());
  // The copy takes the source's permissions, as a file copy does.
  if (error == 0 && ::fchmod(target.fd.get(), info.st_mode & 07777) != 0) error = errno;
  if (error != 0) return fs_error("copy", from, error);
  return PluginReply(Json());
}

Result<PluginReply> truncate_file(const PluginCall& call) {
  QM_TRY_ASSIGN(auto args, decode_args(kTruncateArgs, call.invoke));
  QM_TRY_ASSIGN(auto checked, permitted(call, args.path, Access::Write));
  Opened file = open_without_links(checked.path, O_WRONLY);
  if (!file) return fs_error("truncate", checked, file.error);
  auto size = static_cast<off_t>(args.len.value_or(0));
  if (::ftruncate(file.fd.get(), size) != 0) return fs_error("truncate", checked, errno);
  return PluginReply(Json());
}

}  // namespace

void add_fs_commands(PluginTable& table) {
  table["plugin:fs|read_text_file"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto checked, path_argument(call, Access::Read));
    QM_TRY_ASSIGN(auto bytes, read_bytes(checked));
    return PluginReply(std::move(bytes));
  };
  table["plugin:fs|read_file"] = table["plugin:fs|read_text_file"];
  table["plugin:fs|write_text_file"] = write_from_body;
  table["plugin:fs|write_file"] = write_from_body;

  table["plugin:fs|exists"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto checked, path_argument(call, Access::Read));
    Opened file = open_without_links(checked.path, O_PATH);
    if (!file && file.error == ELOOP) return forbidden(checked.requested);
    return PluginReply(Json(static_cast<bool>(file)));
  };
  table["plugin:fs|stat"] = stat_path;
  table["plugin:fs|lstat"] = stat_path;
  table["plugin:fs|read_dir"] = list_folder;
  table["plugin:fs|mkdir"] = make_folder;
  table["plugin:fs|remove"] = remove_path;
  table["plugin:fs|rename"] = rename_path;
  table["plugin:fs|copy_file"] = copy_file;
  table["plugin:fs|truncate"] = truncate_file;
}

}  // namespace quillmark::shell::plugins
