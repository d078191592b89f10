#pragma once
// Start-up of the database: locate, create, open, check and migrate the file, switch it to
// WAL. The start-up wiring calls init_database and shows its failure.

#include <filesystem>

#include "common/result.h"

namespace quillmark::db {

inline constexpr std::string_view kDatabaseFileName = "quillmark.sqlite";

// Runs the whole initialisation in the app data folder. A folder that cannot be found or
// made ends the program; a database that cannot be made ready is the error.
Status init_database();

// From storing the path on: stores `database_file` as the process's database path,
// prepares the file as prepare_database_file does, and keeps it open until the program
// ends (held_file.h).
Status initialize_database(const std::filesystem::path& database_file);

// Creates the parent folder, opens the file, tests the connection, migrates the schema
// and switches to WAL with foreign keys on. Does not touch the stored database path.
Status prepare_database_file(const std::filesystem::path& database_file);

}  // namespace quillmark::db
