/*
 * Covers what the updater settles before it asks for a release: reading its settings entry,
 * refusing an endpoint with an insecure protocol, and filling target, arch and version into the
 * address. The three functions are tested apart, on plain text and JSON, with no network.
 */
#include <gtest/gtest.h>

#include "shell/plugins/updater/endpoint.h"
#include "shell/plugins/updater/settings.h"

namespace quillmark::shell::updater {
namespace {

TEST(Endpoint, FillsPlainAndPercentEncodedPlaceholders) {
  EXPECT_EQ(fill_endpoint("https://u.example/check/Quillmark/quillmark-app/{{target}}/{{arch}}/"
                          "{{current_version}}",
                          "0.1.31", kTarget, kArch),
            "https://u.example/check/Quillmark/quillmark-app/linux/x86_64/0.1.31");
  // `%7B%7B` is the percent-encoded `{{`. Both spellings can occur in one address, and each
  // occurrence of current_version is filled in.
  EXPECT_EQ(fill_endpoint("https://u.example/%7B%7Btarget%7D%7D-%7B%7Barch%7D%7D?v="
                          "%7B%7Bcurrent_version%7D%7D&again={{current_version}}",
                          "1.0.0-rc.1", kTarget, kArch),
            "https://u.example/linux-x86_64?v=1.0.0-rc.1&again=1.0.0-rc.1");
}

TEST(Endpoint, OnlyHttpsUnlessPlainHttpIsAllowed) {
  const std::string refusal =
      "The configured updater endpoint must use a secure protocol like `https`.";
  // The scheme is compared without regard to case, and an address without a scheme is refused. The
  // same http address passes or fails by allow_insecure alone.
  const struct {
    const char* url;
    bool allow_insecure;
    bool accepted;
  } cases[] = {
      {"https://u.example/check", false, true}, {"HTTPS://u.example/check", false, true},
      {"http://u.example/check", false, false}, {"ftp://u.example/check", false, false},
      {"u.example/check", false, false},        {"http://u.example/check", true, true},
  };
  for (const auto& c : cases) {
    const auto status = require_secure_endpoint(c.url, c.allow_insecure);
    EXPECT_EQ(status.ok(), c.accepted) << c.url;
    if (!status.ok()) {
      EXPECT_EQ(status.error().outermost(), refusal);
    }
  }
}

TEST(UpdaterSettingsEntry, ReadsTheCompiledInShape) {
  // The entry also holds keys that the checks below do not read, such as windows and
  // createUpdaterArtifacts; they must not make it fail.
  const auto entry = nlohmann::json::parse(R"({
    "endpoints": ["https://u.example/{{target}}"], "pubkey": "cHVia2V5",
    "windows": {"installMode": "passive"}, "dangerousInsecureTransportProtocol": false,
    "createUpdaterArtifacts": true})");
  auto settings = read_updater_settings(entry);
  ASSERT_TRUE(settings.ok()) << settings.error().chain();
  EXPECT_EQ(settings->endpoints, std::vector<std::string>{"https://u.example/{{target}}"});
  // The key is kept as the text from the entry and is not decoded here.
  EXPECT_EQ(settings->pubkey, "cHVia2V5");
  EXPECT_FALSE(settings->dangerous_insecure_transport_protocol);

  // In turn: not an object, no endpoints, endpoints as text instead of a list, no pubkey, and the
  // number 1 where a boolean belongs.
  for (const char* broken :
       {R"(null)", R"({"pubkey":"k"})", R"({"endpoints":"https://u","pubkey":"k"})",
        R"({"endpoints":[]})",
        R"({"endpoints":[],"pubkey":"k","dangerousInsecureTransportProtocol":1})"}) {
    EXPECT_FALSE(read_updater_settings(nlohmann::json::parse(broken)).ok()) << broken;
  }
}

}  // namespace
}  // namespace quillmark::shell::updater
