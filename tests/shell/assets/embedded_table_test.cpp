#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fixture_table.h"
#include "shell/assets/keyed_hash.h"

namespace quillmark::shell::assets {
namespace {

using testing::kEmptyTextHash;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

const std::vector<std::string> kFixtureKeys = {
    "/assets/Assistant-Regular-Ee55.woff2",
    "/assets/Collection.vue-Bb22.js",
    "/assets/ar-SA-Cc33.js",
    "/assets/arc-Dd44.js",
    "/assets/clone-Aa11.js",
    "/assets/index-Fx1a2B.js",
    "/assets/index-St9z8Y.css",
    "/docs/index.html",
    "/favicons/favicon-96x96.png",
    "/favicons/favicon.ico",
    "/favicons/favicon.svg",
    "/favicons/site.webmanifest",
    "/guide.html",
    "/index.html",
    "/pages/latin1.html",
    "/pages/nonces.html",
    "/pages/scripts.html",
};

TEST(KeyedHash, SipHash13RoundsMatchAKnownImplementation) {
  // SipHash-1-3 with a zero key, as a widely used interpreter hashes byte strings.
  struct Case {
    const char* data;
    std::int64_t hash;
  };
  const Case cases[] = {{"a", 4644417185603328019LL},
                        {"abc", -4594863902769663758LL},
                        {"abcdefgh", 4574395652268504554LL},
                        {"0123456789abcdef!", -7754245765261131062LL}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<std::int64_t>(siphash13_64(0, 0, c.data)), c.hash) << c.data;
  }
}

TEST(EmbeddedTable, GeneratedMapFindsEveryKeyAndOnlyThose) {
  const auto& table = fixture_assets();
  const auto& files = table.files();
  ASSERT_EQ(files.entries().size(), kFixtureKeys.size());
  EXPECT_EQ(files.displacements().size(), (kFixtureKeys.size() + 4) / 5);
  EXPECT_EQ(table.page_hashes().hash_key(), files.hash_key());

  std::set<std::string> stored;
  for (const auto& entry : table.iterate()) stored.insert(std::string(entry.key));
  EXPECT_EQ(stored, std::set<std::string>(kFixtureKeys.begin(), kFixtureKeys.end()));

  for (const auto& key : kFixtureKeys) {
    const auto* entry = files.find(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->key, key);
  }
  // Every slot is occupied, so each miss lands on some entry and must compare unequal.
  const std::vector<std::string> misses = {"",
                                           "/",
                                           "/INDEX.HTML",
                                           "/index.htm",
                                           "/index.html/",
                                           "index.html",
                                           "/index.htmm",
                                           "/assets",
                                           "/assets/index-Fx1a2B.j",
                                           "/favicons/favicon.icon",
                                           "/../index.html"};
  for (const auto& miss : misses) {
    EXPECT_EQ(files.find(miss), nullptr) << miss;
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string miss = "/assets/missing-" + std::to_string(i) + ".js";
    const KeyHashes h = key_hashes(files.hash_key(), miss);
    const Displacement d = files.displacements()[h.g % files.displacements().size()];
    const auto slot = displaced_index(h, d.d1, d.d2, files.entries().size());
    ASSERT_FALSE(files.entries()[slot].key.empty()) << "slot " << slot << " is occupied";
    EXPECT_EQ(files.find(miss), nullptr) << miss;
  }
}

TEST(EmbeddedTable, GetDecompressesExactBytesFromWindow22Streams) {
  const auto& table = fixture_assets();
  for (const auto& entry : table.iterate()) {
    ASSERT_FALSE(entry.value.empty()) << entry.key;
    // The stream header's window field: a set first bit and the value 22 - 17.
    EXPECT_EQ(entry.value[0] & 0x0F, 0x0B) << entry.key;
    EXPECT_TRUE(table.get(AssetPathKey(entry.key)).has_value()) << entry.key;
  }
  EXPECT_EQ(text_of(*table.get(AssetPathKey("assets/clone-Aa11.js"))),
            "export const clone = (v) => structuredClone(v);\n");
  EXPECT_EQ(table.get(AssetPathKey("index.html"))->size(), 457u);
}

TEST(EmbeddedTable, ScriptHashesInUpperCaseKeyOrder) {
  const auto& table = fixture_assets();
  std::vector<std::string> sources;
  for (const auto& hash : table.script_hashes()) {
    EXPECT_EQ(hash.kind, PolicyHash::Kind::Script);
    sources.emplace_back(hash.source);
  }
  const std::vector<std::string> expected = {
      "'sha256-BmHQmkKyhLxVNPeVM4iECOt1y5nNfaFU2w5ZFIr9q2k='",  // ar-SA
      "'sha256-Di9ZJ8+atlQ2WSMcEwrgU8TD9MaMbK1aGsENY8je1KU='",  // arc
      "'sha256-LV0sc1EYokpIL4u+lcyYnU8BKJHYOOIfzvyVthbY6OQ='",  // clone
      "'sha256-oMpryHZZaC6X6DSCAyUyPGMIxg4YD770hrskF2S0oDM='",  // Collection.vue
      "'sha256-c41XRfH6sranspRqn2fhLeJvryK05eC+mNhL8yvQBV0='",  // index
  };
  EXPECT_EQ(sources, expected);
}

TEST(EmbeddedTable, PageHashesOnePerScriptElement) {
  const auto& table = fixture_assets();
  struct Case {
    const char* key;
    std::vector<std::string> own;
  };
  const Case cases[] = {
      {"/index.html", {std::string(kEmptyTextHash)}},
      {"/pages/scripts.html",
       {"'sha256-8rs5+OC6hkqjGoFGpLXZTrVxMzBrQcCd14GHFVLvinM='", std::string(kEmptyTextHash),
        "'sha256-rP5byD8sye7e0RsJ3rjFscv+LjSSiwckp1UwZDe+ams='"}},
      {"/guide.html", {}},
      {"/assets/index-St9z8Y.css", {}},  // no page: only the script hashes
  };
  for (const Case& c : cases) {
    const auto list = table.policy_hashes(AssetPathKey(c.key));
    ASSERT_EQ(list.size(), c.own.size() + table.script_hashes().size()) << c.key;
    for (std::size_t i = 0; i < c.own.size(); ++i) EXPECT_EQ(list[i].source, c.own[i]) << c.key;
    for (std::size_t i = 0; i < table.script_hashes().size(); ++i) {
      EXPECT_EQ(list[c.own.size() + i].source, table.script_hashes()[i].source) << c.key;
    }
  }
}

// A copy of the fixture table whose stream under `key` is replaced.
struct DamagedTable {
  std::vector<FileMap::Entry> entries;
  EmbeddedAssetTable table;

  static DamagedTable make(std::string_view key, StoredBytes (*damage)(StoredBytes)) {
    const auto& base = fixture_assets();
    std::vector<FileMap::Entry> entries(base.iterate().begin(), base.iterate().end());
    for (auto& entry : entries) {
      if (entry.key == key) entry.value = damage(entry.value);
    }
    return DamagedTable(std::move(entries), base);
  }

 private:
  DamagedTable(std::vector<FileMap::Entry> e, const EmbeddedAssetTable& base)
      : entries(std::move(e)),
        table(FileMap(base.files().displacements(), entries, base.files().hash_key()),
              base.script_hashes(), base.page_hashes()) {}
};

TEST(EmbeddedTable, StreamThatDoesNotDecodeIsAbsent) {
  struct Case {
    const char* name;
    StoredBytes (*damage)(StoredBytes);
  };
  static const std::uint8_t kGarbage[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const Case cases[] = {
      {"truncated by one byte", [](StoredBytes s) { return s.first(s.size() - 1); }},
      {"half", [](StoredBytes s) { return s.first(s.size() / 2); }},
      {"empty", [](StoredBytes s) { return s.first(0); }},
      {"garbage", [](StoredBytes) { return StoredBytes(kGarbage); }},
  };
  for (const Case& c : cases) {
    const auto damaged = DamagedTable::make("/assets/index-Fx1a2B.js", c.damage);
    EXPECT_FALSE(damaged.table.get(AssetPathKey("assets/index-Fx1a2B.js")).has_value()) << c.name;
    EXPECT_TRUE(damaged.table.get(AssetPathKey("assets/clone-Aa11.js")).has_value()) << c.name;
  }
}

}  // namespace
}  // namespace quillmark::shell::assets
