/*
 * Runs the database initialisation and turns a failure into a log entry, a dialog and an exit, in
 * that order, because fatal does not return. Setup calls it from a runtime task while the main
 * thread waits.
 */
#include "lib/run/database_start.h"

#include "common/fatal.h"
#include "common/log.h"
#include "db/connection/init.h"

namespace quillmark::run {

void fail_database_initialization(shell::App& app, const Error& error) {
  log::error(log::kRootTarget, "Database initialization failed: " + error.chain());
  shell::MessageDialogOptions dialog;
  dialog.title = "Database Error";
  dialog.text = "Failed to initialize database: " + error.outermost();
  app.dialogs().message(dialog);
  fatal("Cannot continue without database: " + error.outermost());
}

void start_database(shell::App& app, const db::DatabaseLocation& database) {
  if (auto ready = db::init_database(database); !ready) {
    fail_database_initialization(app, ready.error());
  }
}

}  // namespace quillmark::run
