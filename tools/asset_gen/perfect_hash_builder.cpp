/*
 * Searches for hash tables without collisions or empty slots, one for each key set, all under one
 * shared hash key. build_perfect_hashes() draws candidate keys from a generator with a fixed start
 * and gives each to layout_with_key() until one key works for every set. Neither time nor random
 * input plays a part, so the same key sets give the same tables on each run.
 */
#include "perfect_hash_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>

namespace quillmark::tools::asset_gen {
namespace {

using shell::assets::displaced_index;
using shell::assets::Displacement;
using shell::assets::key_hashes;
using shell::assets::KeyHashes;

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// One attempt with a given key: buckets by g, the largest first, each given the first
// displacement pair that puts all its keys into free slots.
}  // namespace

std::optional<PerfectHashLayout> layout_with_key(const std::vector<std::string>& keys,
                                                 std::uint64_t hash_key) {
  const std::size_t n = keys.size();
  if (n == 0) return PerfectHashLayout{hash_key, {}, {}};
  // Rounded up, for about five keys a bucket: 11 keys give 15 / 5 = 3 buckets.
  const std::size_t buckets_count = (n + 4) / 5;
  std::vector<KeyHashes> hashes;
  hashes.reserve(n);
  for (const auto& key : keys) hashes.push_back(key_hashes(hash_key, key));

  std::vector<std::vector<std::size_t>> buckets(buckets_count);
  for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].g % buckets_count].push_back(i);
  std::vector<std::size_t> order(buckets_count);
  std::iota(order.begin(), order.end(), 0);
  // Large buckets need several free slots at once, so they are placed while the table is emptiest.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  PerfectHashLayout layout;
  layout.hash_key = hash_key;
  layout.displacements.assign(buckets_count, Displacement{0, 0});
  constexpr std::size_t kFree = static_cast<std::size_t>(-1);
  layout.slots.assign(n, kFree);
  // Slots tried for the current bucket carry its generation, so a retry needs no clearing.
  std::vector<std::uint64_t> tried(n, 0);
  // Raised before each try, so the initial zeros in tried never match.
  std::uint64_t generation = 0;
  std::vector<std::uint32_t> placed;
  const auto count = static_cast<std::uint32_t>(n);

  for (std::size_t bucket : order) {
    const auto& members = buckets[bucket];
    if (members.empty()) continue;
    bool done = false;
    for (std::uint32_t d1 = 0; d1 < count && !done; ++d1) {
      for (std::uint32_t d2 = 0; d2 < count && !done; ++d2) {
        ++generation;
        placed.clear();
        bool fits = true;
        for (std::size_t member : members) {
          const std::uint32_t slot = displaced_index(hashes[member], d1, d2, count);
          // Either an earlier bucket holds the slot or two keys of this bucket met in it.
          if (layout.slots[slot] != kFree || tried[slot] == generation) {
            fits = false;
            break;
          }
          tried[slot] = generation;
          placed.push_back(slot);
        }
        if (!fits) continue;
        // slots is written only after the whole bucket fits, so a failed try leaves nothing to
        // undo. Each slot holds the index of its key in keys.
        for (std::size_t i = 0; i < members.size(); ++i) layout.slots[placed[i]] = members[i];
        layout.displacements[bucket] = Displacement{d1, d2};
        done = true;
      }
    }
    // All n * n pairs have failed for this bucket, so the caller has to try another hash key.
    if (!done) return std::nullopt;
  }
  return layout;
}

std::vector<PerfectHashLayout> build_perfect_hashes(
    const std::vector<std::vector<std::string>>& key_sets) {
  std::uint64_t seed = 0x51554c4c4d41524bULL;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    const std::uint64_t hash_key = splitmix64(seed);
    std::vector<PerfectHashLayout> layouts;
    for (const auto& keys : key_sets) {
      auto layout = layout_with_key(keys, hash_key);
      if (!layout) break;
      layouts.push_back(std::move(*layout));
    }
    // The inner loop stops at the first set that fails, so a full count means that this key suits
    // every set.
    if (layouts.size() == key_sets.size()) return layouts;
  }
  std::fprintf(stderr, "asset_gen: no perfect-hash layout found\n");
  std::exit(1);
}

}  // namespace quillmark::tools::asset_gen
