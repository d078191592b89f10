#pragma once
// SipHash-1-3 (one compression round per block, three finalisation rounds) with 64- and
// 128-bit output. The asset table is keyed with k0 = 0 and k1 = the table's hash key;
// the build tool and the run-time lookup share this code so they always agree.

#include <cstdint>
#include <string_view>

namespace quillmark::shell::assets {

struct Hash128 {
  std::uint64_t h1;
  std::uint64_t h2;
};

namespace detail {

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  constexpr void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }

  constexpr void compress(std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }

  constexpr std::uint64_t finish_half(std::uint64_t marker) {
    v2 ^= marker;
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
  }
};

// Absorbs the message: full little-endian 8-byte blocks, then the tail block carrying the
// length's low byte in its top byte.
constexpr SipState absorb(std::uint64_t k0, std::uint64_t k1, std::string_view data, bool wide) {
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  if (wide) s.v1 ^= 0xee;
  const std::size_t full = data.size() & ~std::size_t{7};
  for (std::size_t i = 0; i < full; i += 8) {
    std::uint64_t m = 0;
    for (int b = 7; b >= 0; --b) m = (m << 8) | static_cast<unsigned char>(data[i + b]);
    s.compress(m);
  }
  std::uint64_t tail = static_cast<std::uint64_t>(data.size() & 0xff) << 56;
  for (std::size_t i = full; i < data.size(); ++i) {
    tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[i])) << (8 * (i - full));
  }
  s.compress(tail);
  return s;
}

}  // namespace detail

constexpr std::uint64_t siphash13_64(std::uint64_t k0, std::uint64_t k1, std::string_view data) {
  auto s = detail::absorb(k0, k1, data, false);
  return s.finish_half(0xff);
}

constexpr Hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view data) {
  auto s = detail::absorb(k0, k1, data, true);
  const std::uint64_t h1 = s.finish_half(0xee);
  s.v1 ^= 0xdd;
  const std::uint64_t h2 = s.finish_half(0);
  return {h1, h2};
}

// The three numbers the perfect-hash lookup derives from a key's hash.
struct KeyHashes {
  std::uint32_t g;
  std::uint32_t f1;
  std::uint32_t f2;
};

constexpr KeyHashes key_hashes(std::uint64_t hash_key, std::string_view key) {
  const Hash128 h = siphash13_128(0, hash_key, key);
  return {static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
          static_cast<std::uint32_t>(h.h2)};
}

// The slot of a key given its displacement pair, with wrapping 32-bit arithmetic.
constexpr std::uint32_t displaced_index(const KeyHashes& h, std::uint32_t d1, std::uint32_t d2,
                                        std::uint32_t entry_count) {
  const std::uint32_t mixed = h.f2 + d2 + h.f1 * d1;
  return mixed % entry_count;
}

}  // namespace quillmark::shell::assets
