#pragma once
// Version-7 (time-ordered) UUIDs: a 48-bit millisecond timestamp followed by random bits,
// written as 36 lower-case characters in 8-4-4-4-12 groups.

#include <array>
#include <cstdint>
#include <string>

namespace quillmark::contracts {

std::string new_uuid_v7();

// The text form for a given timestamp and 10 random bytes (version and variant bits set).
std::string format_uuid_v7(std::uint64_t unix_millis, const std::array<std::uint8_t, 10>& random);

}  // namespace quillmark::contracts
