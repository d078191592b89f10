/*
 * Turns permission identifiers into the commands and global scope values they grant. The lookup
 * has two steps: expand_permission_set splits "core:default" into nine smaller sets, and
 * find_permission answers for one of those or for another single identifier. The constant table
 * holds command names alone; find_permission adds the path or URL values on top. plugin_of gives
 * the short plugin name that belongs to an identifier.
 */
#include "shell/permissions/catalogue.h"

#include <map>

namespace quillmark::shell::permissions {
namespace {

using Commands = std::vector<std::string>;

// The table is built on the first call and shared afterwards. std::less<> lets find take a
// string_view without building a std::string. Command names are bare, so "open" under
// "dialog:default", "shell:allow-open" and "fs:allow-app-read" is three different commands, told
// apart by the plugin.
const std::map<std::string, Commands, std::less<>>& default_sets() {
  static const std::map<std::string, Commands, std::less<>> sets = {
      {"core:app:default", {"bundle_type", "identifier", "name", "version", "shell_version"}},
      {"core:event:default", {"emit", "emit_to", "listen", "unlisten"}},
      {"core:image:default", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"core:menu:default",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"core:path:default",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"}},
      {"core:resources:default", {"close"}},
      {"core:tray:default",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
        "set_visible"}},
      {"core:webview:default",
       {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"core:window:default",
       {"available_monitors",
        "current_monitor",
        "cursor_position",
        "get_all_windows",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_always_on_top",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "scale_factor",
        "theme",
        "title"}},
      {"dialog:default", {"ask", "confirm", "message", "open", "save"}},
      {"log:default", {"log"}},
      {"opener:default", {"open_url", "reveal_item_in_dir"}},
      {"store:default",
       {"clear", "delete", "entries", "get", "get_store", "has", "keys", "length", "load", "reload",
        "reset", "save", "set", "values"}},
      {"updater:default", {"check", "download", "download_and_install", "install"}},
      {"clipboard-manager:allow-write-text", {"write_text"}},
      {"shell:allow-open", {"open"}},
      {"fs:allow-app-read",
       {"exists", "fstat", "lstat", "open", "read", "read_dir", "read_file", "read_text_file",
        "read_text_file_lines", "read_text_file_lines_next", "seek", "stat", "unwatch", "watch"}},
      {"fs:allow-exists", {"exists"}},
      {"fs:allow-app-write",
       {"copy_file", "create", "ftruncate", "mkdir", "remove", "rename", "truncate", "write",
        "write_file", "write_text_file"}},
      {"fs:allow-create", {"create"}},
  };
  return sets;
}

// The application folders, each followed by its one-level or its recursive pattern.
std::vector<Json> app_folders(const char* suffix) {
  std::vector<Json> values = {Json{{"path", "$APPDATA/**"}}};
  for (const char* folder : {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}) {
    values.push_back(Json{{"path", folder}});
    values.push_back(Json{{"path", std::string(folder) + suffix}});
  }
  return values;
}

}  // namespace

std::string plugin_of(std::string_view identifier) {
  // The cut is at the last colon: "core:window:default" becomes "core:window" here and "window"
  // once the prefix is gone. Without a colon, rfind gives npos and the whole identifier is kept.
  auto last = identifier.rfind(':');
  auto plugin = identifier.substr(0, last);
  constexpr std::string_view kCorePrefix = "core:";
  if (plugin.starts_with(kCorePrefix)) plugin.remove_prefix(kCorePrefix.size());
  return std::string(plugin);
}

// An empty result means that the identifier is not a set of sets. It does not tell whether the
// permission exists; find_permission decides that.
std::optional<std::vector<std::string>> expand_permission_set(std::string_view identifier) {
  if (identifier == "core:default") {
    return std::vector<std::string>{
        "core:app:default",  "core:event:default",   "core:image:default",
        "core:menu:default", "core:path:default",    "core:resources:default",
        "core:tray:default", "core:webview:default", "core:window:default"};
  }
  return std::nullopt;
}

// "core:default" is not in the table and gives nothing here, so it has to be expanded first. The
// result is a copy, which a caller may change without touching the table.
std::optional<Permission> find_permission(std::string_view identifier) {
  // The recursive read and write sets grant the same commands as their one-level
  // counterparts, over the folders' whole trees.
  if (identifier == "fs:allow-app-read-recursive" || identifier == "fs:allow-app-write-recursive") {
    auto base =
        identifier == "fs:allow-app-read-recursive" ? "fs:allow-app-read" : "fs:allow-app-write";
    // The result is used without a test because both base names are keys of the table; removing
    // either key would break this. The assignment then replaces the one-level values that the
    // inner call filled in, and keeps the commands.
    auto permission = find_permission(base);
    permission->global_allow = app_folders("/**");
    return permission;
  }
  auto found = default_sets().find(identifier);
  if (found == default_sets().end()) return std::nullopt;
  Permission permission{found->second, {}};
  if (identifier == "fs:allow-app-read" || identifier == "fs:allow-app-write") {
    permission.global_allow = app_folders("/*");
  }
  if (identifier == "opener:default") {
    for (const char* url : {"mailto:*", "tel:*", "http://*", "https://*"}) {
      permission.global_allow.push_back(Json{{"url", url}});
    }
  }
  return permission;
}

}  // namespace quillmark::shell::permissions
