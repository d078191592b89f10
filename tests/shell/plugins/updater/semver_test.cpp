/*
 * Checks that version text is read strictly by the Semantic Versioning rules, comes back unchanged
 * and is ordered by precedence.
 */
#include "shell/plugins/updater/semver.h"

#include <gtest/gtest.h>

namespace quillmark::shell::updater {
namespace {

TEST(SemanticVersion, ParsesStrictlyAndWritesBack) {
  for (const std::string text :
       {"0.1.31", "1.0.0-rc.1", "1.0.0-alpha-1.x.7+build.5", "10.20.30+meta", "0.0.0"}) {
    auto version = parse_semantic_version(text);
    ASSERT_TRUE(version.ok()) << text;
    EXPECT_EQ(version->to_string(), text);
  }
  // Among the refused are leading zeros, empty identifiers and surrounding spaces. The last one
  // has a number above 2^64 - 1, which must fail and not wrap around.
  for (const std::string text :
       {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.3-", "1.2.3-01", "1.2.3+",
        "1.2.3-a..b", "1.2.x", " 1.2.3", "1.2.3 ", "1.2.-3", "99999999999999999999.0.0"}) {
    EXPECT_FALSE(parse_semantic_version(text).ok()) << text;
  }
}

TEST(SemanticVersion, OrdersByPrecedence) {
  // Each version is lower than the next.
  const std::vector<std::string> ascending = {
      "0.1.30",        "0.1.31-alpha",   "0.1.31-alpha.1", "0.1.31-alpha.beta",
      "0.1.31-beta.2", "0.1.31-beta.11", "0.1.31-rc.1",    "0.1.31",
      "0.1.32",        "0.2.0",          "1.0.0",          "1.0.10",
      "10.0.0"};
  // Comparing neighbours covers the rules in turn: `alpha` is below `alpha.1`, a number is below a
  // word, `beta.2` is below `beta.11` by value, and a pre-release is below its release.
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    const auto lower = parse_semantic_version(ascending[i]).value();
    const auto higher = parse_semantic_version(ascending[i + 1]).value();
    EXPECT_TRUE(compare_precedence(lower, higher) < 0) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_TRUE(compare_precedence(higher, lower) > 0) << ascending[i + 1] << " > " << ascending[i];
  }
  // Build metadata takes no part in the order, so `+a` and `+b` compare equal.
  EXPECT_TRUE(compare_precedence(parse_semantic_version("0.1.31+a").value(),
                                 parse_semantic_version("0.1.31+b").value()) == 0);
}

}  // namespace
}  // namespace quillmark::shell::updater
