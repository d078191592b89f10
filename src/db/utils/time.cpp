/*
 * Turns clock readings into whole Unix seconds, reporting an instant before the epoch as no value.
 */
#include "db/utils/time.h"

#include "common/fatal.h"

namespace quillmark::db {

std::optional<std::int64_t> unix_seconds_at(std::chrono::system_clock::time_point when) {
  auto since_epoch = when.time_since_epoch();  // system_clock counts from the Unix epoch
  // Checked before the cast, which truncates toward zero: -0.5 s would otherwise become a
  // valid-looking 0.
  if (since_epoch < std::chrono::system_clock::duration::zero()) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

std::int64_t now_unix_seconds() {
  auto seconds = unix_seconds_at(std::chrono::system_clock::now());
  if (!seconds) fatal("System time is before the Unix epoch");
  return *seconds;
}

}  // namespace quillmark::db
