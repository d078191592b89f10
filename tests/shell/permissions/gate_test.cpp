/*
 * Pins down what the access list resolves to and how check applies it to a command and its caller.
 * The first test counts the list's entries, so a change of permissions shows up as a changed
 * number. The second sends commands through check and compares both the verdict and the scope ids
 * carried by the matching grants. The last covers the wildcard matching of labels on its own.
 */
#include <gtest/gtest.h>

#include "shell/permissions/gate.h"

namespace quillmark::shell::permissions {
namespace {

// The caller that the grants are meant for. Further down, the same command is refused once the
// labels change to "other" or the last field turns false.
const Caller kMainLocal{"main", "main", true};

// Grants without a scope id are skipped, so an empty result means "no command scope", not "no
// grant". The listen command shows the difference: its scopes are empty, yet it carries two
// grants.
std::vector<std::uint64_t> scope_ids(const GateDecision& decision) {
  std::vector<std::uint64_t> ids;
  for (const auto* grant : decision.grants) {
    if (grant->scope_id) ids.push_back(*grant->scope_id);
  }
  return ids;
}

TEST(AccessList, ResolvedSetHasTheGrantedCommands) {
  const auto& list = access_list();
  std::size_t grants = 0;
  // One command may be granted more than once, hence 168 grants over 138 commands.
  for (const auto& [key, list_grants] : list.allowed_commands) grants += list_grants.size();
  EXPECT_EQ(list.allowed_commands.size(), 138u);
  EXPECT_EQ(grants, 168u);
  EXPECT_TRUE(list.denied_commands.empty());
  EXPECT_FALSE(list.check_application_commands);

  ASSERT_EQ(list.command_scopes.size(), 6u);
  for (const auto& [id, scope] : list.command_scopes) {
    ASSERT_EQ(scope.allow.size(), 1u);
    EXPECT_EQ(scope.allow[0], (Json{{"path", "$APPDATA/**"}}));
    EXPECT_TRUE(scope.deny.empty());
  }
  const auto& fs_global = list.global_scopes.at("fs").allow;
  // The checks by index below rely on the order of the resolved list, so reordering its sources
  // breaks them even when the set of entries stays the same.
  ASSERT_EQ(fs_global.size(), 44u);
  EXPECT_EQ(fs_global[0], (Json{{"path", "$APPDATA/**"}}));
  EXPECT_EQ(fs_global[2], (Json{{"path", "$APPCONFIG/*"}}));
  EXPECT_EQ(fs_global[13], (Json{{"path", "$APPCONFIG/**"}}));
  EXPECT_EQ(list.global_scopes.at("opener").allow.size(), 4u);
}

TEST(Gate, GrantsAndRefusals) {
  struct Case {
    const char* command;
    Caller caller;
    bool allowed;
    std::vector<std::uint64_t> scopes;
  };
  const Case cases[] = {
      {"plugin:fs|read_text_file", kMainLocal, true, {1, 2}},
      {"plugin:fs|exists", kMainLocal, true, {1, 2, 3}},
      {"plugin:fs|create", kMainLocal, true, {4, 5, 6}},
      {"plugin:fs|write_text_file", kMainLocal, true, {4, 6}},
      {"plugin:event|listen", kMainLocal, true, {}},
      {"plugin:app|version", kMainLocal, true, {}},
      {"plugin:clipboard-manager|write_text", kMainLocal, true, {}},
      {"plugin:clipboard-manager|read_text", kMainLocal, false, {}},
      {"plugin:window|close", kMainLocal, false, {}},
      {"plugin:window|set_title", kMainLocal, false, {}},
      {"plugin:oauth|start", kMainLocal, false, {}},
      {"plugin:fs|read_text_file", Caller{"other", "other", true}, false, {}},
      {"plugin:fs|read_text_file", Caller{"main", "main", false}, false, {}},
      {"plugin:", kMainLocal, false, {}},
      // The back end's own commands are never gated, known or not.
      {"get_projects", Caller{"other", "other", false}, true, {}},
      {"no_such_command", kMainLocal, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto decision = check(access_list(), c.command, c.caller);
    EXPECT_EQ(decision.allowed, c.allowed);
    // Scopes are compared only for allowed plugin commands; for refused ones and for the back
    // end's own commands the verdict is the whole result.
    if (c.allowed && std::string_view(c.command).starts_with("plugin:")) {
      EXPECT_EQ(scope_ids(decision), c.scopes);
    }
  }
  EXPECT_EQ(check(access_list(), "plugin:event|listen", kMainLocal).grants.size(), 2u);
  EXPECT_EQ(not_allowed("plugin:window|close"), "Command plugin:window|close not allowed by ACL");
}

TEST(Gate, LabelPatterns) {
  EXPECT_TRUE(label_matches("main", "main"));
  EXPECT_FALSE(label_matches("main", "main2"));
  EXPECT_TRUE(label_matches("ma*", "main"));
  EXPECT_TRUE(label_matches("*", ""));
  // Each star takes up any run of characters: here "XX" and then "YY", leaving the closing "c" to
  // match the end. Without that "c" the next label fails.
  EXPECT_TRUE(label_matches("a*b*c", "aXXbYYc"));
  EXPECT_FALSE(label_matches("a*b*c", "aXXbYY"));
}

}  // namespace
}  // namespace quillmark::shell::permissions
