#include "shell/plugins/builtin/fs_plugin.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "shell/permissions/path_scope.h"
#include "shell/plugins/builtin/granted_paths.h"

namespace quillmark::shell::plugins {
namespace {

namespace fs = std::filesystem;
using permissions::path_in_scopes;
using permissions::resolve_path;

enum class Access { Read, Write };

std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      auto hex = std::string(text.substr(i + 1, 2));
      char* end = nullptr;
      long value = std::strtol(hex.c_str(), &end, 16);
      if (hex.size() == 2 && end == hex.c_str() + 2) {
        out += static_cast<char>(value);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The resolved path when the call may touch it; the operation then uses that path, so
// what was checked is what is opened.
Result<fs::path> permitted(const PluginCall& call, const std::string& requested, Access access) {
  auto resolved = resolve_path(requested);
  if (!resolved) return Error("forbidden path: " + requested);
  if (access == Access::Write && is_granted_for_this_run(*resolved)) return *resolved;
  auto folders = permissions::app_base_folders();
  if (!folders) return Error("forbidden path: " + requested);
  if (!path_in_scopes(call.scopes, *resolved, *folders)) {
    return Error("forbidden path: " + requested);
  }
  return *resolved;
}

Result<fs::path> path_argument(const PluginCall& call, std::string_view key, Access access) {
  QM_TRY_ASSIGN(auto requested, required_argument<std::string>(call.invoke, key));
  return permitted(call, requested, access);
}

Result<Bytes> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error("failed to open file at path: " + path.string());
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Error("failed to read file at path: " + path.string());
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
  Json options = Json::object();
  if (const auto* text = call.invoke.header("options")) {
    options = Json::parse(*text, nullptr, false);
    if (!options.is_object()) options = Json::object();
  }
  QM_TRY_ASSIGN(auto path, permitted(call, percent_decode(*path_header), Access::Write));
  bool append = options.value("append", false);
  bool create = options.value("create", true);
  std::error_code ec;
  if (!create && !fs::exists(path, ec)) return Error("failed to open file: " + path.string());
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) return Error("failed to open file: " + path.string());
  out.write(reinterpret_cast<const char*>(body->data()),
            static_cast<std::streamsize>(body->size()));
  out.flush();
  if (!out) return Error("failed to write file: " + path.string());
  return PluginReply(Json());
}

std::int64_t millis(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

Result<PluginReply> stat_path(const PluginCall& call, bool follow_links) {
  QM_TRY_ASSIGN(auto path, path_argument(call, "path", Access::Read));
  struct stat info {};
  int rc = follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (rc != 0) return Error("failed to get metadata of path: " + path.string());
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

Result<PluginReply> fs_error(std::string_view what, const fs::path& path,
                             const std::error_code& ec) {
  return Error("failed to " + std::string(what) + " " + path.string() + ": " + ec.message());
}

}  // namespace

void add_fs_commands(PluginTable& table) {
  table["plugin:fs|read_text_file"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, path_argument(call, "path", Access::Read));
    QM_TRY_ASSIGN(auto bytes, read_bytes(path));
    return PluginReply(std::move(bytes));
  };
  table["plugin:fs|read_file"] = table["plugin:fs|read_text_file"];
  table["plugin:fs|write_text_file"] = write_from_body;
  table["plugin:fs|write_file"] = write_from_body;

  table["plugin:fs|exists"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, path_argument(call, "path", Access::Read));
    std::error_code ec;
    return PluginReply(Json(fs::exists(fs::symlink_status(path, ec))));
  };
  table["plugin:fs|stat"] = [](const PluginCall& call) { return stat_path(call, true); };
  table["plugin:fs|lstat"] = [](const PluginCall& call) { return stat_path(call, false); };

  table["plugin:fs|read_dir"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, path_argument(call, "path", Access::Read));
    std::error_code ec;
    Json entries = Json::array();
    for (const auto& entry : fs::directory_iterator(path, ec)) {
      entries.push_back({{"name", entry.path().filename().string()},
                         {"isDirectory", entry.is_directory()},
                         {"isFile", entry.is_regular_file()},
                         {"isSymlink", entry.is_symlink()}});
    }
    if (ec) return fs_error("read directory", path, ec);
    return PluginReply(std::move(entries));
  };

  table["plugin:fs|mkdir"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, path_argument(call, "path", Access::Write));
    const Json& options = argument(call.invoke, "options");
    bool recursive = options.is_object() && options.value("recursive", false);
    std::error_code ec;
    if (recursive) {
      fs::create_directories(path, ec);
    } else {
      fs::create_directory(path, ec);
    }
    if (ec) return fs_error("create directory", path, ec);
    return PluginReply(Json());
  };

  table["plugin:fs|remove"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, path_argument(call, "path", Access::Write));
    const Json& options = argument(call.invoke, "options");
    bool recursive = options.is_object() && options.value("recursive", false);
    std::error_code ec;
    if (recursive) {
      fs::remove_all(path, ec);
    } else {
      fs::remove(path, ec);
    }
    if (ec) return fs_error("remove", path, ec);
    return PluginReply(Json());
  };

  table["plugin:fs|rename"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto from, path_argument(call, "oldPath", Access::Write));
    QM_TRY_ASSIGN(auto to, path_argument(call, "newPath", Access::Write));
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return fs_error("rename", from, ec);
    return PluginReply(Json());
  };

  table["plugin:fs|copy_file"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto from, path_argument(call, "fromPath", Access::Read));
    QM_TRY_ASSIGN(auto to, path_argument(call, "toPath", Access::Write));
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return fs_error("copy", from, ec);
    return PluginReply(Json());
  };

  table["plugin:fs|truncate"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, path_argument(call, "path", Access::Write));
    const Json& length = argument(call.invoke, "len");
    std::error_code ec;
    fs::resize_file(path, length.is_number_unsigned() ? length.get<std::uint64_t>() : 0, ec);
    if (ec) return fs_error("truncate", path, ec);
    return PluginReply(Json());
  };
}

}  // namespace quillmark::shell::plugins
