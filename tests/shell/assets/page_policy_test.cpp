/*
 * Checks how page_policy builds the Content-Security-Policy header from a configured policy
 * string, the page's own hashes, the script hashes and the document text. The header is the return
 * value, while nonce placeholders are replaced inside the document string passed in, so the tests
 * look at both. One test keeps the document free of placeholders to pin how directives are merged;
 * the other fills it with placeholders and ties the numbers found there to the header.
 */
#include "shell/assets/page_policy.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace quillmark::shell::assets {
namespace {

using Kind = PolicyHash::Kind;

constexpr PolicyHash kScripts[] = {{Kind::Script, "'sha256-A'"}, {Kind::Script, "'sha256-B'"}};
constexpr PolicyHash kPageMixed[] = {{Kind::Style, "'sha256-S'"}, {Kind::Script, "'sha256-P'"}};

TEST(PagePolicy, AssemblesDirectives) {
  struct Case {
    const char* name;
    const char* configured;
    std::span<const PolicyHash> page;
    std::span<const PolicyHash> scripts;
    const char* header;
  };
  // In the mixed page case style-src lacks 'self', so it gains 'self' and then 'sha256-S', while
  // the missing script-src is created with 'self', the page's 'sha256-P' and then A and B. Without
  // hashes or nonces only spacing, empty directives and repeats are tidied.
  const Case cases[] = {
      {"hashes after the configured sources, self not repeated",
       "default-src 'self'; script-src 'self' 'unsafe-inline';",
       {},
       kScripts,
       "default-src 'self'; script-src 'self' 'unsafe-inline' 'sha256-A' 'sha256-B'"},
      {"self added when missing",
       "script-src https://cdn.test;",
       {},
       kScripts,
       "script-src https://cdn.test 'self' 'sha256-A' 'sha256-B'"},
      {"directive created when missing, last",
       "default-src 'self';",
       {},
       kScripts,
       "default-src 'self'; script-src 'self' 'sha256-A' 'sha256-B'"},
      {"page hashes first, styles to style-src", "style-src 'unsafe-inline'", kPageMixed, kScripts,
       "style-src 'unsafe-inline' 'self' 'sha256-S'; script-src 'self' 'sha256-P' 'sha256-A' "
       "'sha256-B'"},
      {"no hashes and no nonces leave the policy as configured",
       "default-src 'self' ; img-src 'self'  data: ;;",
       {},
       {},
       "default-src 'self'; img-src 'self' data:"},
      {"a directive given twice keeps its later sources in its first place",
       "script-src a; img-src b; script-src c;",
       {},
       {},
       "script-src c; img-src b"},
  };
  for (const Case& c : cases) {
    std::string document = "<html></html>";
    EXPECT_EQ(page_policy(c.configured, PolicyHashList(c.page, c.scripts), document), c.header)
        << c.name;
    EXPECT_EQ(document, "<html></html>") << c.name;
  }
}

TEST(PagePolicy, EveryPlaceholderGetsItsOwnNonce) {
  std::string document = std::string("<script nonce=\"") + std::string(kScriptNoncePlaceholder) +
                         "\"></script><script nonce=\"" + std::string(kScriptNoncePlaceholder) +
                         "\"></script><style nonce=\"" + std::string(kStyleNoncePlaceholder) +
                         "\"></style>";
  const std::string header =
      page_policy("script-src 'self'; style-src 'self'", PolicyHashList({}, kScripts), document);

  // The numbers are not known beforehand, so the expected header is built from those captured in
  // the document. Nonces stand in document order, after the configured sources and before the
  // hashes.
  std::smatch m;
  ASSERT_TRUE(std::regex_match(document, m,
                               std::regex("<script nonce=\"(\\d+)\"></script><script nonce=\"(\\d+)"
                                          "\"></script><style nonce=\"(\\d+)\"></style>")));
  const std::string a = m[1], b = m[2], s = m[3];
  EXPECT_NE(a, b);
  EXPECT_EQ(header, "script-src 'self' 'nonce-" + a + "' 'nonce-" + b +
                        "' 'sha256-A' 'sha256-B'; style-src 'self' 'nonce-" + s + "'");
}

}  // namespace
}  // namespace quillmark::shell::assets
