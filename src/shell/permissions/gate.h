#pragma once
// The gate in front of every built-in shell command: a "plugin:NAME|COMMAND" call runs
// only with a grant for the calling window and a local page; the back end's own commands
// pass unchecked.

#include <string>
#include <string_view>
#include <vector>

#include "shell/permissions/access_list.h"

namespace quillmark::shell::permissions {

struct Caller {
  std::string window_label;
  std::string webview_label;
  bool local = false;  // the page is served by the shell from the embedded files
};

struct GateDecision {
  bool allowed = false;
  std::vector<const CommandGrant*> grants;  // the matching grants, when allowed
};

GateDecision check(const AccessList& list, std::string_view command, const Caller& caller);

// "Command <name> not allowed by ACL"
std::string not_allowed(std::string_view command);

// Wildcard match of a window or webview label: "*" matches any run of characters.
bool label_matches(std::string_view pattern, std::string_view label);

// The scopes a granted call carries: the command scopes named by its grants, then the
// plugin's global scope.
std::vector<const Scope*> scopes_for(const AccessList& list, std::string_view plugin,
                                     const std::vector<const CommandGrant*>& grants);

}  // namespace quillmark::shell::permissions
