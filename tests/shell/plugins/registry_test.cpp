/*
 * Registers the plugins on an AppBuilder and checks their names against one fixed order, while
 * letting a build leave some of them out.
 */
#include "shell/plugins/registry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillmark::shell::plugins {
namespace {

TEST(PluginRegistry, BuiltPluginsComeInTheirFixedOrder) {
  const std::vector<std::string> order = {
      "single-instance",   "oauth",  "store", "updater", "log", "fs", "persisted-scope",
      "clipboard-manager", "dialog", "shell", "opener"};
  AppBuilder builder;
  register_plugins(builder, {});
  auto names = registered_plugin_names(builder);

  // Without this, an empty list of names would pass all the checks below.
  ASSERT_NE(std::find(names.begin(), names.end(), "log"), names.end());
  std::vector<std::size_t> positions;
  for (const auto& name : names) {
    auto at = std::find(order.begin(), order.end(), name);
    ASSERT_NE(at, order.end()) << "unexpected plugin " << name;
    positions.push_back(static_cast<std::size_t>(at - order.begin()));
  }
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  // The positions are sorted by now, so a plugin registered twice would show as two equal
  // neighbours.
  EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
}

}  // namespace
}  // namespace quillmark::shell::plugins
