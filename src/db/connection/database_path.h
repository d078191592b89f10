#pragma once
// The process-wide, write-once path of the database file. Initialisation stores it once;
// every later connection reads it.

#include <filesystem>

#include "common/result.h"

namespace quillmark::db {

// Fails with "Database path already initialized" when a path is stored already; the
// stored one stays.
Status set_database_path(std::filesystem::path path);

// Fails with "Database path not initialized" before set_database_path has succeeded.
Result<std::filesystem::path> database_path();

}  // namespace quillmark::db
