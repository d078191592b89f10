/*
 * Decides whether a caller may run a command and collects the scopes that go with the permission.
 * check looks the command up in the access list and keeps the grants that fit the caller;
 * scopes_for then turns those grants into scopes for the path and URL checks. The results point
 * into the access list, so it must outlive them unchanged.
 */
#include "shell/permissions/gate.h"

#include "shell/ipc/invoke.h"

namespace quillmark::shell::permissions {
namespace {

// The context must agree first; after that one matching webview or window pattern is enough. A
// grant with both lists empty matches nobody.
bool grant_matches(const CommandGrant& grant, const Caller& caller) {
  if ((grant.context == ExecutionContext::Local) != caller.local) return false;
  for (const auto& pattern : grant.webview_patterns) {
    if (label_matches(pattern, caller.webview_label)) return true;
  }
  for (const auto& pattern : grant.window_patterns) {
    if (label_matches(pattern, caller.window_label)) return true;
  }
  return false;
}

}  // namespace

// For "ma*n" on "main-n", the star first takes "i" and "n" matches, but "-n" is left over. The
// star then takes one character more at a time until the last "n" fits.
bool label_matches(std::string_view pattern, std::string_view label) {
  // Iterative glob with backtracking on the last "*".
  std::size_t p = 0, l = 0, star = std::string_view::npos, resume = 0;
  while (l < label.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p;
      ++l;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      l = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

GateDecision check(const AccessList& list, std::string_view command, const Caller& caller) {
  if (!is_plugin_command(command)) {
    return {!list.check_application_commands, {}};
  }
  std::string key(command);
  // A denial goes by the command name alone: the windows and context of the denied grants are not
  // looked at.
  if (list.denied_commands.contains(key)) return {};
  auto found = list.allowed_commands.find(key);
  if (found == list.allowed_commands.end()) return {};
  GateDecision decision;
  for (const auto& grant : found->second) {
    if (grant_matches(grant, caller)) decision.grants.push_back(&grant);
  }
  decision.allowed = !decision.grants.empty();
  return decision;
}

std::string not_allowed(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::vector<const Scope*> scopes_for(const AccessList& list, std::string_view plugin,
                                     const std::vector<const CommandGrant*>& grants) {
  std::vector<const Scope*> scopes;
  for (const auto* grant : grants) {
    if (!grant->scope_id) continue;
    if (auto found = list.command_scopes.find(*grant->scope_id);
        found != list.command_scopes.end()) {
      scopes.push_back(&found->second);
    }
  }
  if (auto global = list.global_scopes.find(std::string(plugin));
      global != list.global_scopes.end()) {
    scopes.push_back(&global->second);
  }
  return scopes;
}

}  // namespace quillmark::shell::permissions
