/*
 * Resolves a capability, a JSON list of permissions, into tables of granted commands and their
 * scopes. Each entry is read, expanded if it names a set, and looked up in the catalogue; its
 * commands are then filed under their full IPC names. access_list does this once for the
 * compiled-in capability and returns the same list from then on.
 */
#include "shell/permissions/access_list.h"

#include "common/fatal.h"
#include "shell/ipc/invoke.h"
#include "shell/permissions/capability_text.h"
#include "shell/permissions/catalogue.h"

namespace quillmark::shell::permissions {
namespace {

// One capability entry: an identifier alone, or an object with extra allowed values.
struct Entry {
  std::string identifier;
  std::vector<Json> allow;
};

// Other members of an entry are ignored, and so is an "allow" that is not an array.
Result<Entry> read_entry(const Json& value) {
  if (value.is_string()) return Entry{value.get<std::string>(), {}};
  if (value.is_object() && value.contains("identifier") && value["identifier"].is_string()) {
    Entry entry{value["identifier"].get<std::string>(), {}};
    if (auto allow = value.find("allow"); allow != value.end() && allow->is_array()) {
      entry.allow.assign(allow->begin(), allow->end());
    }
    return entry;
  }
  return Error("a permission entry must be an identifier or an object with one");
}

}  // namespace

// The first malformed entry or unknown permission fails the whole capability, so no partial list
// is returned.
Result<AccessList> resolve_capability(const Json& capability) {
  if (!capability.is_object() || !capability.contains("permissions")) {
    return Error("capability has no permissions");
  }
  std::vector<std::string> windows;
  for (const auto& window : capability.value("windows", Json::array())) {
    windows.push_back(window.get<std::string>());
  }

  AccessList list;
  std::uint64_t next_scope_id = 1;
  for (const auto& value : capability["permissions"]) {
    QM_TRY_ASSIGN(auto entry, read_entry(value));
    std::vector<std::string> identifiers = {entry.identifier};
    // An identifier that names no set stands for itself.
    if (auto members = expand_permission_set(entry.identifier)) identifiers = *members;

    // All commands of one entry share its scope id. If only the first and third of three entries
    // have allowed values, they get 1 and 2, and the second has none.
    std::optional<std::uint64_t> scope_id;
    if (!entry.allow.empty()) {
      scope_id = next_scope_id++;
      list.command_scopes[*scope_id].allow = entry.allow;
    }
    for (const auto& identifier : identifiers) {
      auto permission = find_permission(identifier);
      if (!permission) return Error("unknown permission " + identifier);
      auto plugin = plugin_of(identifier);
      for (const auto& command : permission->commands) {
        // Grants add up: a command named by two entries keeps both, each with its own scope id.
        list.allowed_commands[std::string(kPluginCommandPrefix) + plugin + "|" + command].push_back(
            CommandGrant{scope_id, windows, {}, ExecutionContext::Local});
      }
      if (!permission->global_allow.empty()) {
        // Global values belong to the plugin, not to a command, and gather from all its
        // permissions with duplicates kept.
        auto& global = list.global_scopes[plugin].allow;
        global.insert(global.end(), permission->global_allow.begin(),
                      permission->global_allow.end());
      }
    }
  }
  return list;
}

const AccessList& access_list() {
  static const AccessList list = [] {
    auto parsed = Json::parse(kDefaultCapability, nullptr, /*allow_exceptions=*/false);
    auto resolved = resolve_capability(parsed);
    // Text that does not parse also ends here, since a discarded value is not an object.
    if (!resolved) fatal("invalid compiled-in capability: " + resolved.error().chain());
    return std::move(resolved).value();
  }();
  return list;
}

}  // namespace quillmark::shell::permissions
