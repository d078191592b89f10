#include "db/connection/init.h"

#include <mutex>
#include <string>
#include <system_error>

#include "common/fatal.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/text/utf8.h"
#include "db/connection/connection.h"
#include "db/migrations/migrations.h"
#include "db/utils/statement.h"

namespace quillmark::db {
namespace {

constexpr std::string_view kTarget = "db::connection";

// Must come before the first open, since SQLite applies the registration only to connections
// opened afterwards.
void register_vector_extension_once() {
  static std::once_flag registered;
  std::call_once(registered, register_vector_extension);
}

Status test_connection(sqlite3* db) {
  auto version = [&]() -> Result<std::string> {
    QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, "SELECT sqlite_version()"));
    return statement.map_one<std::string>([](const Statement& row) { return row.column_text(0); });
  }();
  if (version) {
    std::string line = "Successfully connected to SQLite version: " + *version;
    log::print_line(line);
    log::info(kTarget, line);
  } else {
    // A failed test is printed and logged, and start-up goes on to the migrations.
    std::string line = "Database connection test failed: " + version.error().chain();
    log::print_line(line);
    log::error(kTarget, line);
  }
  return ok_status();  // the test only reports
}

// WAL mode is recorded in the file and outlasts this connection, while foreign_keys holds for this
// connection only. Neither can be switched inside a transaction.
Status apply_connection_pragmas(sqlite3* db) {
  QM_TRY(execute_batch(db, "PRAGMA journal_mode='WAL'"));
  return execute_batch(db, "PRAGMA foreign_keys='ON'");
}

}  // namespace

Status initialize_database(const std::filesystem::path& database_file) {
  register_vector_extension_once();
  // A bare file name has no parent, so there is no folder to make.
  if (database_file.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(database_file.parent_path(), error);
    if (error) return Error(error.message());
  }
  // For display only; the file is opened by its original path.
  std::string shown = text::lossy_utf8(database_file.native());
  log::print_line("Database path: " + shown);
  log::info(kTarget, "Database initialized at: " + shown);

  QM_TRY_ASSIGN(Connection connection, open_connection(database_file));
  QM_TRY(connection.call(test_connection));
  QM_TRY(connection.call(run_migrations));
  QM_TRY(connection.call(apply_connection_pragmas));
  log::info(kTarget, "Database initialization completed successfully");
  return ok_status();  // the connection closes here; none stays open
}

DatabaseLocation locate_database() {
  auto data_dir = paths::app_data_dir();
  if (!data_dir) return {};
  return {*data_dir / kDatabaseFileName};
}

Status init_database(const DatabaseLocation& database) {
  register_vector_extension_once();
  if (database.file.empty()) fatal("Failed to get app data directory");
  const std::filesystem::path data_dir = database.file.parent_path();
  std::error_code error;
  auto status = std::filesystem::status(data_dir, error);
  // A failed status check also leads here, and creating a folder that already exists is no error,
  // so only a real failure to create it ends the program.
  if (error || status.type() == std::filesystem::file_type::not_found) {
    error.clear();
    std::filesystem::create_directories(data_dir, error);
    if (error) fatal("Failed to create app data directory");
  }
  return initialize_database(database.file);
}

}  // namespace quillmark::db
