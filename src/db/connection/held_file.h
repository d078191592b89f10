#pragma once
// An idle connection that keeps the database file open for the program's life. The first
// connection to a WAL file rebuilds its index when it opens, and the last one to close
// checkpoints the log and deletes the -wal and -shm files; with this one open from
// start-up to the end, no command's own connection is either. It runs nothing after its
// open and holds no transaction, so it never stands in the way of a reader or a writer.

#include <sqlite3.h>

#include <filesystem>

#include "common/result.h"

namespace quillmark::db {

class HeldFile {
 public:
  // Opens `path` with the program's flags and reads its schema once, which maps the WAL
  // index and marks the file as in use. The error is SQLite's own message.
  static Result<HeldFile> open(const std::filesystem::path& path);

  HeldFile(HeldFile&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  HeldFile& operator=(HeldFile&& other) noexcept;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();  // closes the connection (the file's last close, when no other is open)

 private:
  explicit HeldFile(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// The process's held file, kept from the database's initialisation until
// release_database_file(), which the program calls as it ends. Holding another file closes
// the one held before.
void hold_database_file(HeldFile file);
void release_database_file();

}  // namespace quillmark::db
