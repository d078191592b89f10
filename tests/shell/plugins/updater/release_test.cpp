/*
 * Checks parse_release, which picks version, address and signature for one platform out of a
 * release document. The document may list platforms in a table or carry url and signature at the
 * top level. Both forms are read first, and then a row of unusable bodies is matched against the
 * error text.
 */
#include "shell/plugins/updater/release.h"

#include <gtest/gtest.h>

namespace quillmark::shell::updater {
namespace {

constexpr std::string_view kPlatform = "linux-x86_64";

TEST(ReleaseDocument, ReadsBothForms) {
  // Both bodies describe the same release, so one set of checks serves for both. The windows entry
  // has other values, which shows that the entry is picked by platform. The dates cover UTC as `Z`
  // and a fraction of a second with an offset.
  const struct {
    const char* name;
    const char* body;
  } cases[] = {
      {"platforms",
       R"({"version":"0.2.0","notes":"n","pub_date":"2026-01-02T03:04:05Z",
           "platforms":{"windows-x86_64":{"url":"https://x/w","signature":"W"},
                        "linux-x86_64":{"url":"https://x/l","signature":"L"}}})"},
      {"direct",
       R"({"version":"0.2.0","notes":"n","pub_date":"2026-01-02T03:04:05.5+01:00",
           "url":"https://x/l","signature":"L"})"},
  };
  for (const auto& c : cases) {
    auto release = parse_release(c.body, kPlatform);
    ASSERT_TRUE(release.ok()) << c.name << ": " << release.error().chain();
    EXPECT_EQ(release->version_text, "0.2.0") << c.name;
    // The version is also parsed into numbers, next to the text it came from.
    EXPECT_EQ(release->version.minor, 2u) << c.name;
    EXPECT_EQ(release->url, "https://x/l") << c.name;
    EXPECT_EQ(release->signature, "L") << c.name;
    EXPECT_EQ(release->notes.value_or(""), "n") << c.name;
  }
}

TEST(ReleaseDocument, RefusesWhatItCannotUse) {
  // A value of the wrong type counts as missing, so the url 7 gives the same message as no url.
  // `0.2` fails because a version needs three numbers.
  const struct {
    const char* body;
    const char* expected;
  } cases[] = {
      {"{not json", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"url":"u","signature":"s"})", "no text `version`"},
      {R"({"version":"0.2","url":"u","signature":"s"})", "release version is invalid"},
      {R"({"version":"0.2.0","pub_date":"yesterday","url":"u","signature":"s"})", "RFC 3339"},
      {R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
       "no entry for the platform `linux-x86_64`"},
      {R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"u"}}})",
       "no text `signature` for the platform"},
      {R"({"version":"0.2.0","signature":"s"})", "no text `url`"},
      {R"({"version":"0.2.0","url":7,"signature":"s"})", "no text `url`"},
  };
  for (const auto& c : cases) {
    auto release = parse_release(c.body, kPlatform);
    ASSERT_FALSE(release.ok()) << c.body;
    // Searches the whole chain, since the telling words may sit in a cause below the outermost
    // message.
    EXPECT_NE(release.error().chain().find(c.expected), std::string::npos)
        << c.body << " -> " << release.error().chain();
  }
}

}  // namespace
}  // namespace quillmark::shell::updater
