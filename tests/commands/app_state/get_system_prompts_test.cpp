/*
 * Checks that get_system_prompts returns the default prompts in their own order, each in full.
 */
#include <gtest/gtest.h>

#include "../api_keys/command_harness.h"
#include "app_state/preference_json.h"

namespace quillmark::commands {
namespace {

TEST(GetSystemPrompts, ListsThePromptsInOrder) {
  testing::CommandHarness harness;
  nlohmann::ordered_json expected = nlohmann::ordered_json::array();
  for (const auto& prompt : app_state::default_system_prompts()) {
    expected.push_back(app_state::to_json(prompt));
  }
  EXPECT_EQ(harness.call("get_system_prompts"), "ok " + expected.dump());
  // The expected text above comes from the program's own to_json, so literal text pins the member
  // names and their order.
  EXPECT_TRUE(harness.call("get_system_prompts")
                  .starts_with(R"(ok [{"id":"default","name":"General Assistant","prompt":)"));
}

}  // namespace
}  // namespace quillmark::commands
