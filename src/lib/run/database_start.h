#pragma once
// The database's part of start-up: initialise it, and on failure log the whole chain, show
// the blocking "Database Error" dialog with the outermost message and stop the program.

#include "common/result.h"
#include "db/connection/database_location.h"
#include "shell/app.h"

namespace quillmark::run {

// Returns only when the database at `database` is ready.
void start_database(shell::App& app, const db::DatabaseLocation& database);

[[noreturn]] void fail_database_initialization(shell::App& app, const Error& error);

}  // namespace quillmark::run
