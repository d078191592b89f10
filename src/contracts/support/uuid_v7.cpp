/*
 * Gathers the clock reading and random bytes in one function and lays them out in another, whose
 * result depends on its arguments alone.
 */
#include "contracts/support/uuid_v7.h"

#include <sodium.h>

#include <chrono>

#include "common/fatal.h"

namespace quillmark::contracts {

std::string format_uuid_v7(std::uint64_t unix_millis, const std::array<std::uint8_t, 10>& random) {
  std::array<std::uint8_t, 16> bytes{};
  // Most significant byte first, so that text order follows time: 0x0123456789AB fills bytes 01 23
  // 45 67 89 AB. Bits above the low 48 are dropped.
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<std::uint8_t>(unix_millis >> (8 * (5 - i)));
  for (int i = 0; i < 10; ++i) bytes[6 + i] = random[i];
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x70);  // version 7
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
  return out;
}

std::string new_uuid_v7() {
  // A repeated call returns 1, which is fine; only a negative result is a failure.
  if (sodium_init() < 0) fatal("libsodium could not be initialised");
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  std::array<std::uint8_t, 10> random{};
  randombytes_buf(random.data(), random.size());
  // A clock set before 1970 counts as 0 instead of wrapping to a huge value.
  return format_uuid_v7(static_cast<std::uint64_t>(millis < 0 ? 0 : millis), random);
}

}  // namespace quillmark::contracts
