// The program's own table, generated from the front-end build that this build embeds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixture_table.h"
#include "shell/assets/embedded.h"
#include "shell/assets/serve.h"

namespace quillmark::shell::assets {
namespace {

// Reads every entry back through the table, so a layout or a compressed file that the run-time
// code cannot use fails here with its key.
TEST(ProgramTable, EveryFileFoundAndDecodable) {
  const auto& table = embedded_assets();
  ASSERT_FALSE(table.iterate().empty());
  EXPECT_EQ(table.files().displacements().size(), (table.iterate().size() + 4) / 5);
  std::size_t scripts = 0;
  for (const auto& entry : table.iterate()) {
    // Comparing addresses shows that the lookup lands on this very entry, not on another with
    // equal contents.
    EXPECT_EQ(table.files().find(entry.key), &entry) << entry.key;
    EXPECT_EQ(entry.value[0] & 0x0F, 0x0B) << entry.key;  // 22-bit window
    EXPECT_TRUE(table.get(AssetPathKey(entry.key)).has_value()) << entry.key;
    if (entry.key.ends_with(".js")) ++scripts;
  }
  EXPECT_EQ(table.script_hashes().size(), scripts);
  EXPECT_NE(table.files().find("/index.html"), nullptr);
}

TEST(ProgramTable, EntryDocumentCarriesEachHashOnceAfterTheConfiguredSources) {
  const auto& table = embedded_assets();
  for (const char* url : {"app://localhost/", "app://localhost/items/code-snippet/new"}) {
    auto response = serve_asset(table, url, "app://localhost", testing::kConfiguredPolicy);
    ASSERT_TRUE(response.ok()) << url;
    std::string policy;
    std::string type;
    for (const auto& [name, value] : response->headers) {
      if (name == "Content-Security-Policy") policy = value;
      if (name == "Content-Type") type = value;
    }
    EXPECT_EQ(type, "text/html") << url;
    // Cuts out the script-src directive without its closing semicolon. If it is the last
    // directive, find gives npos and substr takes the rest.
    const std::size_t start = policy.find("script-src ");
    ASSERT_NE(start, std::string::npos) << url;
    const std::size_t end = policy.find(';', start);
    const std::string script_src =
        policy.substr(start, end == std::string::npos ? end : end - start);
    // The configured sources come first, then the hashes in the order policy_hashes yields them.
    // Comparing the whole directive also catches a lost source or a second 'self'.
    std::string expected =
        "script-src 'self' 'unsafe-inline' 'unsafe-eval' https://eu-assets.i.posthog.com";
    for (const auto& hash : table.policy_hashes(AssetPathKey("/index.html"))) {
      expected += ' ';
      expected += hash.source;
    }
    EXPECT_EQ(script_src, expected) << url;
    EXPECT_EQ(policy.find("'nonce-"), std::string::npos) << url;

    // The comparison above would accept a duplicate that policy_hashes itself returned, so the
    // list is checked for repeats on its own.
    std::set<std::string_view> distinct;
    for (const auto& hash : table.policy_hashes(AssetPathKey("/index.html"))) {
      distinct.insert(hash.source);
    }
    EXPECT_EQ(distinct.size(), table.policy_hashes(AssetPathKey("/index.html")).size()) << url;
  }
}

}  // namespace
}  // namespace quillmark::shell::assets
