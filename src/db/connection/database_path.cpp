#include "db/connection/database_path.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace quillmark::db {
namespace {

// Written once under the lock; `stored` publishes it so readers need no lock.
std::mutex write_mutex;
std::optional<std::filesystem::path> stored_path;
std::atomic<bool> stored{false};

}  // namespace

Status set_database_path(std::filesystem::path path) {
  std::lock_guard lock(write_mutex);
  if (stored.load(std::memory_order_relaxed)) return Error("Database path already initialized");
  stored_path = std::move(path);
  stored.store(true, std::memory_order_release);
  return ok_status();
}

Result<std::filesystem::path> database_path() {
  if (!stored.load(std::memory_order_acquire)) return Error("Database path not initialized");
  return *stored_path;
}

}  // namespace quillmark::db
