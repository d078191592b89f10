#pragma once
// Finds a hash key and displacement pairs that give every key its own slot, as the
// run-time PerfectHashMap lookup computes it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/assets/perfect_hash_map.h"

namespace quillmark::tools::asset_gen {

struct PerfectHashLayout {
  std::uint64_t hash_key = 0;
  std::vector<shell::assets::Displacement> displacements;
  // slots[i] is the index (into the keys given) of the key stored at slot i.
  std::vector<std::size_t> slots;
};

// One layout per key set, all with the same hash key (a table's maps share one). Each has
// one displacement pair per five keys, rounded up. Keys within a set must be distinct. The
// search is deterministic: the same keys always give the same layouts.
std::vector<PerfectHashLayout> build_perfect_hashes(
    const std::vector<std::vector<std::string>>& key_sets);

// The layout for one hash key, or nothing when some bucket finds no free displacement.
std::optional<PerfectHashLayout> layout_with_key(const std::vector<std::string>& keys,
                                                 std::uint64_t hash_key);

}  // namespace quillmark::tools::asset_gen
