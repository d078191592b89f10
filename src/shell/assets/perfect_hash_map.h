#pragma once
// A read-only map whose entry positions were chosen at build time so that every key
// lands in its own slot: a lookup is one keyed hash, two remainders and one comparison,
// and a miss allocates nothing.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "shell/assets/keyed_hash.h"

namespace quillmark::shell::assets {

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

template <class V>
struct MapEntry {
  std::string_view key;
  V value;
};

template <class V>
class PerfectHashMap {
 public:
  using Entry = MapEntry<V>;

  constexpr PerfectHashMap() = default;
  constexpr PerfectHashMap(std::span<const Displacement> displacements,
                           std::span<const Entry> entries, std::uint64_t hash_key)
      : displacements_(displacements), entries_(entries), hash_key_(hash_key) {}

  // The entry stored under exactly `key`, or null. A missing key can hash to any slot,
  // so the slot's own key is always compared.
  const Entry* find(std::string_view key) const {
    if (displacements_.empty() || entries_.empty()) return nullptr;
    const KeyHashes h = key_hashes(hash_key_, key);
    const Displacement& d = displacements_[h.g % displacements_.size()];
    const Entry& entry =
        entries_[displaced_index(h, d.d1, d.d2, static_cast<std::uint32_t>(entries_.size()))];
    if (entry.key != key) return nullptr;
    return &entry;
  }

  std::span<const Displacement> displacements() const { return displacements_; }
  std::span<const Entry> entries() const { return entries_; }
  std::uint64_t hash_key() const { return hash_key_; }

 private:
  std::span<const Displacement> displacements_;
  std::span<const Entry> entries_;
  std::uint64_t hash_key_ = 0;
};

}  // namespace quillmark::shell::assets
