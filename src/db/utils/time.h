#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace quillmark::db {

// Whole seconds since 1970-01-01T00:00:00Z by the system clock, fraction dropped. A clock
// before the epoch is a broken invariant and stops the program.
std::int64_t now_unix_seconds();

// The same reading for a given instant; nothing for an instant before the epoch.
std::optional<std::int64_t> unix_seconds_at(std::chrono::system_clock::time_point when);

}  // namespace quillmark::db
