/*
 * Opens an idle SQLite connection and keeps it in one process-wide slot behind a mutex. Holding
 * and releasing both swap the slot's content under the lock and let the former connection close
 * afterwards.
 */
#include "db/connection/held_file.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "db/connection/connection.h"

namespace quillmark::db {
namespace {

struct Slot {
  std::mutex mutex;
  std::optional<HeldFile> file;
};

Slot& slot() {
  static Slot instance;
  return instance;
}

}  // namespace

Result<HeldFile> HeldFile::open(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, kOpenFlags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    // A read transaction, ended at once: it opens the WAL index and leaves the file's
    // shared "in use" lock with this connection.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    // SQLite may hand back a handle even when opening fails. The message is copied first, because
    // it belongs to the handle closed next.
    std::string error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return Error(std::move(error));
  }
  return HeldFile(db);
}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
  if (this != &other) {
    // Closing a null handle does nothing, so a moved-from object can be assigned to or destroyed.
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

HeldFile::~HeldFile() { sqlite3_close_v2(db_); }

void hold_database_file(HeldFile file) {
  // Declared outside the locked block, so the old connection closes after the mutex is free.
  std::optional<HeldFile> before;
  {
    std::lock_guard lock(slot().mutex);
    before = std::exchange(slot().file, std::move(file));
  }
}

void release_database_file() {
  std::optional<HeldFile> held;
  {
    std::lock_guard lock(slot().mutex);
    held = std::exchange(slot().file, std::nullopt);
  }
}

}  // namespace quillmark::db
