#pragma once
// Start-up of the database: locate, create, open, check and migrate the file, switch it to
// WAL. The start-up wiring locates the file, calls init_database and shows its failure.

#include <filesystem>

#include "common/result.h"
#include "db/connection/database_location.h"

namespace quillmark::db {

inline constexpr std::string_view kDatabaseFileName = "quillmark.sqlite";

// The database file in the app data folder; an empty file when that folder cannot be
// found.
DatabaseLocation locate_database();

// Runs the whole initialisation at `database` (from locate_database). An app data folder
// that was not found or cannot be made ends the program; a database that cannot be made
// ready is the error.
Status init_database(const DatabaseLocation& database);

// From the data folder on: creates the parent folder, opens the file, tests the
// connection, migrates the schema and switches to WAL with foreign keys on. The
// connection it opened has closed when it returns.
Status initialize_database(const std::filesystem::path& database_file);

}  // namespace quillmark::db
