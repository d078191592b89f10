/*
 * Pins the configuration that build_context assembles: the main window, the plugin settings, the
 * package details and the default icon. Each of those tests builds a fresh context and compares it
 * with literal values, so a changed setting has to be changed here as well. The content security
 * policy is read straight from its constant, and the parsers for versions and title bar styles are
 * checked with small tables of their own.
 */
#include "shell/context/context.h"

#include <gtest/gtest.h>

#include <set>

namespace quillmark::shell {
namespace {

TEST(Context, MainWindowDiffersFromTheDefaultsWhereConfigured) {
  auto context = build_context(nullptr);
  ASSERT_TRUE(context) << context.error().chain();
  const AppConfig& config = context->config;
  EXPECT_EQ(config.product_name, "Quillmark");
  EXPECT_EQ(config.version, "0.1.31");
  EXPECT_EQ(config.identifier, "com.quillmark.app");
  ASSERT_EQ(config.windows.size(), 1u);
  const WindowConfig* main = config.window("main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->title, "Quillmark");
  EXPECT_EQ(main->url, "index.html");
  EXPECT_EQ(std::pair(main->width, main->height), std::pair(1200.0, 800.0));
  EXPECT_EQ(main->min_width, 800);
  EXPECT_EQ(main->min_height, 600);
  // Both are optional, so this passes only if neither a maximum width nor a position was set.
  EXPECT_FALSE(main->max_width || main->x);
  EXPECT_TRUE(main->center && main->visible && main->focus && main->resizable &&
              main->decorations && main->create);
  EXPECT_EQ(main->title_bar_style, TitleBarStyle::Transparent);
  EXPECT_EQ(config.window("other"), nullptr);
}

TEST(Context, PolicyHasSixDirectivesEachEndedBySemicolon) {
  std::string_view csp = kContentSecurityPolicy;
  // The exact length catches additions and removals that the looser searches below would miss.
  EXPECT_EQ(csp.size(), 306u);
  EXPECT_TRUE(csp.ends_with(";"));
  std::vector<std::string> names;
  // Each round takes the text up to the next semicolon and moves past it. After the last semicolon
  // start equals the size of the policy, which ends the loop.
  for (std::size_t start = 0; start < csp.size();) {
    auto end = csp.find(';', start);
    auto directive = csp.substr(start, end - start);
    // The space after a semicolon falls at the front of the next directive and would otherwise
    // make its name empty.
    if (directive.starts_with(' ')) directive.remove_prefix(1);
    names.emplace_back(directive.substr(0, directive.find(' ')));
    start = end + 1;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"default-src", "connect-src", "script-src",
                                             "style-src", "img-src", "font-src"}));
  EXPECT_NE(csp.find("script-src 'self' 'unsafe-inline' 'unsafe-eval' https://"),
            std::string_view::npos);
  EXPECT_NE(csp.find("http://localhost:*;"), std::string_view::npos);
  EXPECT_NE(csp.find("img-src 'self' data: https:;"), std::string_view::npos);
}

TEST(Context, PluginSettingsInDeclarationOrder) {
  auto context = build_context(nullptr);
  ASSERT_TRUE(context);
  const auto& plugins = context->config.plugins;
  std::vector<std::string> names;
  // The settings are ordered JSON, so iteration follows the order of insertion, and the expected
  // names are compared in that order.
  for (const auto& [name, value] : plugins.items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"shell", "updater", "deep-link"}));
  // plugins is const, so operator[] cannot add a missing key; the name must already be there.
  EXPECT_EQ(plugins["shell"], nlohmann::ordered_json({{"open", true}}));
  EXPECT_EQ(plugins["deep-link"]["desktop"]["schemes"], nlohmann::ordered_json({"quillmark"}));
  const auto& updater = plugins["updater"];
  ASSERT_EQ(updater["endpoints"].size(), 1u);
  std::string endpoint = updater["endpoints"][0];
  EXPECT_TRUE(endpoint.starts_with("https://")) << endpoint;
  // The double-braced parts must still be unexpanded in the context.
  EXPECT_TRUE(
      endpoint.ends_with("/check/Quillmark/quillmark-app/{{target}}/{{arch}}/{{current_version}}"));
  EXPECT_TRUE(updater["pubkey"].is_string());
  EXPECT_EQ(updater["windows"]["installMode"], "passive");
  EXPECT_EQ(updater["dangerousInsecureTransportProtocol"], false);
  EXPECT_EQ(updater["createUpdaterArtifacts"], true);
}

TEST(Context, PackageInfoAndDefaultIcon) {
  auto context = build_context(nullptr);
  ASSERT_TRUE(context);
  const auto& package = context->package_info;
  EXPECT_EQ(package.name, "Quillmark");
  EXPECT_EQ(package.version, (SemanticVersion{0, 1, 31, "", ""}));
  EXPECT_EQ(package.description.size(), 11u);

  const Icon& icon = context->default_window_icon;
  ASSERT_EQ(std::pair(icon.width, icon.height), std::pair(32u, 32u));
  // 32 by 32 pixels at four bytes each make 4096.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  std::size_t slate = 0;
  std::set<std::uint8_t> alpha;
  // Steps through the 1024 pixels four bytes at a time; the fourth byte is alpha, and the first
  // three are compared with the slate colour 15, 23, 42.
  for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
    alpha.insert(icon.rgba[i + 3]);
    if (icon.rgba[i] == 15 && icon.rgba[i + 1] == 23 && icon.rgba[i + 2] == 42) ++slate;
  }
  EXPECT_EQ(alpha, std::set<std::uint8_t>{255});  // fully opaque
  // With 1024 pixels, the slate count must lie between 513 and 1023.
  EXPECT_GT(slate, 1024u / 2);                    // mostly slate
  EXPECT_LT(slate, 1024u);                        // with a mark
  EXPECT_FALSE(context->app_icon);
}

TEST(SemanticVersion, ParseTable) {
  struct Case {
    const char* text;
    bool ok;
    SemanticVersion version;
  };
  // A version needs exactly three numbers without leading zeros. A hyphen must be followed by a
  // pre-release part, and text after a plus sign is the build part.
  const Case cases[] = {
      {"0.1.31", true, {0, 1, 31, "", ""}},
      {"1.2.3-rc.1+build.5", true, {1, 2, 3, "rc.1", "build.5"}},
      {"10.0.0", true, {10, 0, 0, "", ""}},
      {"1.2", false, {}},
      {"01.2.3", false, {}},
      {"1.2.3.4", false, {}},
      {"1.2.x", false, {}},
      {"1.2.3-", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    auto parsed = parse_semantic_version(c.text);
    EXPECT_EQ(parsed.ok(), c.ok) << c.text;
    // The version is read only when parsing succeeded and was expected to; a wrong outcome is
    // already reported above.
    if (parsed && c.ok) {
      EXPECT_EQ(*parsed, c.version) << c.text;
      // Writing the parsed version out again must give the input, including its pre-release and
      // build parts.
      EXPECT_EQ(parsed->text(), c.text);
    }
  }
}

// Case is ignored but the whole name has to match: "transparentish" only begins like a known name
// and falls back to Visible.
TEST(TitleBarStyle, AnyCaseOfTheTwoNamesElseStandard) {
  EXPECT_EQ(parse_title_bar_style("Transparent"), TitleBarStyle::Transparent);
  EXPECT_EQ(parse_title_bar_style("OVERLAY"), TitleBarStyle::Overlay);
  EXPECT_EQ(parse_title_bar_style("visible"), TitleBarStyle::Visible);
  EXPECT_EQ(parse_title_bar_style("transparentish"), TitleBarStyle::Visible);
}

}  // namespace
}  // namespace quillmark::shell
