#pragma once
// The resolved permission set of the web interface: which built-in shell commands
// ("plugin:NAME|COMMAND") each window may call, and with which resource scopes. It is
// resolved once at start-up from the compiled-in capability "default" and never changes.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace quillmark::shell::permissions {

using Json = nlohmann::json;

enum class ExecutionContext { Local, Remote };

struct CommandGrant {
  std::optional<std::uint64_t> scope_id;
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
  ExecutionContext context = ExecutionContext::Local;
};

// Allowed and denied values, each a map with one member: "path" or "url".
struct Scope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

struct AccessList {
  std::map<std::string, std::vector<CommandGrant>> allowed_commands;
  std::map<std::string, std::vector<CommandGrant>> denied_commands;
  std::map<std::uint64_t, Scope> command_scopes;
  std::map<std::string, Scope> global_scopes;
  // Whether the back end's own commands are gated too; never, here.
  bool check_application_commands = false;
};

// Resolves a capability document against the permission catalogue.
Result<AccessList> resolve_capability(const Json& capability);

// The program's access list, resolved from the compiled-in capability on first use.
const AccessList& access_list();

}  // namespace quillmark::shell::permissions
