/*
 * Builds layouts with build_perfect_hashes and feeds them to PerfectHashMap, the lookup used at
 * run time, so builder and reader must agree. A layout's slots give the key index for each table
 * position, and the entries are arranged by it before keys are looked up. Further checks cover
 * unknown keys, repeatable output and an empty key set.
 */
#include "perfect_hash_builder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillmark::tools::asset_gen {
namespace {

using shell::assets::MapEntry;
using shell::assets::PerfectHashMap;

std::vector<std::string> keys_like_a_front_end(std::size_t count) {
  std::vector<std::string> keys = {"/index.html"};
  for (std::size_t i = 1; i < count; ++i) {
    // Multiplying by 7919 modulo the prime 100003 scatters the numbers yet keeps them distinct for
    // these counts: 1 gives 7919 and 13 gives 2944.
    keys.push_back("/assets/chunk-" + std::to_string(i * 7919 % 100003) + ".js");
  }
  return keys;
}

TEST(PerfectHashBuilder, LayoutsServeTheRunTimeLookup) {
  for (std::size_t count : {1u, 2u, 5u, 6u, 179u, 1000u}) {
    const auto keys = keys_like_a_front_end(count);
    const auto layouts = build_perfect_hashes({keys, {"/index.html"}});
    ASSERT_EQ(layouts.size(), 2u);
    const auto& layout = layouts[0];
    EXPECT_EQ(layout.hash_key, layouts[1].hash_key) << count;
    // A fifth of the key count, rounded up: 6 keys give 2 displacements, 179 give 36.
    EXPECT_EQ(layout.displacements.size(), (count + 4) / 5) << count;
    ASSERT_EQ(layout.slots.size(), count);
    EXPECT_EQ(std::set<std::size_t>(layout.slots.begin(), layout.slots.end()).size(), count);

    std::vector<MapEntry<std::size_t>> entries;
    // Each value is the key's original index, so finding keys[i] must yield i whatever its slot.
    for (std::size_t slot : layout.slots) entries.push_back({keys[slot], slot});
    const PerfectHashMap<std::size_t> map(layout.displacements, entries, layout.hash_key);
    for (std::size_t i = 0; i < count; ++i) {
      const auto* entry = map.find(keys[i]);
      ASSERT_NE(entry, nullptr) << keys[i];
      EXPECT_EQ(entry->value, i);
    }
    EXPECT_EQ(map.find("/assets/chunk-x.js"), nullptr);
    EXPECT_EQ(map.find("/index.htmlx"), nullptr);
  }
}

TEST(PerfectHashBuilder, SameKeysSameLayoutAndEmptyMapFindsNothing) {
  const auto keys = keys_like_a_front_end(50);
  const auto first = build_perfect_hashes({keys});
  const auto second = build_perfect_hashes({keys});
  EXPECT_EQ(first[0].hash_key, second[0].hash_key);
  EXPECT_EQ(first[0].slots, second[0].slots);

  const auto empty = build_perfect_hashes({{}});
  EXPECT_TRUE(empty[0].displacements.empty());
  const PerfectHashMap<int> map(empty[0].displacements, {}, empty[0].hash_key);
  EXPECT_EQ(map.find("/index.html"), nullptr);
}

}  // namespace
}  // namespace quillmark::tools::asset_gen
