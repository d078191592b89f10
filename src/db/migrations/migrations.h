#pragma once
// The schema migrations compiled into the program, and the runner that brings a database
// to the newest version. The version lives in SQLite's user_version header field.

#include <sqlite3.h>

#include <span>
#include <string_view>

#include "common/result.h"

namespace quillmark::db {

struct Migration {
  int version;              // 1, 2, ... without gaps
  std::string_view name;    // the migration folder's name, e.g. "01-initial_migration"
  std::string_view up_sql;  // the script, run as one batch
};

// In version order; built at compile time from the migrations folder.
std::span<const Migration> migrations();

// Reads user_version; below the newest version, runs the missing scripts and sets the new
// version in one deferred transaction (any failure leaves the database as it was); above
// it, fails without touching anything.
Status run_migrations(sqlite3* db);

}  // namespace quillmark::db
