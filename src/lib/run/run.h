#pragma once
// The program's start-up sequence.

#include "db/connection/database_location.h"
#include "shell/app.h"
#include "shell/platform/run_app.h"

namespace quillmark::run {

// "--automation" lets WebKitWebDriver drive the main window; every other argument is left
// to the single-instance hand-over.
shell::platform::RunOptions parse_run_options(int argc, char** argv);

// Registers the plugins, builds and registers the application state, installs the hooks,
// builds the start-up context on its own thread and enters the event loop. Never returns.
[[noreturn]] void run(shell::platform::RunOptions options);

// The setup hook: blocks the main thread until the database at `database` is initialised.
void setup_app(shell::App& app, const db::DatabaseLocation& database);

// What the program's entry calls.
int bin_main(int argc, char** argv);

}  // namespace quillmark::run
