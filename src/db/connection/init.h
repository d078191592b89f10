#pragma once
// Start-up of the database: locate, create, open, check and migrate the file, switch it to
// WAL. The setup hook calls init_database; the parts below it are usable without an App.

#include <filesystem>

#include "common/result.h"

namespace quillmark::shell {
class App;
}

namespace quillmark::db {

inline constexpr std::string_view kDatabaseFileName = "quillmark.sqlite";

// Runs the whole initialisation. Returns only when the database is ready; every failure
// is logged, shown in a blocking "Database Error" dialog and ends the program.
void init_database(shell::App& app);

// From storing the path on: stores `database_file` as the process's database path,
// prepares the file as prepare_database_file does, and keeps it open until the program
// ends (held_file.h).
Status initialize_database(const std::filesystem::path& database_file);

// Creates the parent folder, opens the file, tests the connection, migrates the schema
// and switches to WAL with foreign keys on. Does not touch the stored database path.
Status prepare_database_file(const std::filesystem::path& database_file);

// The failure path: error record with the whole chain, the blocking dialog with the
// outermost message, then the fatal stop.
[[noreturn]] void fail_database_initialization(shell::App& app, const Error& error);

}  // namespace quillmark::db
