/*
 * Brings a database's schema up to the number of compiled-in scripts. run_migrations reads the
 * stored version and compares it with that number: equal means nothing to do, higher is an error,
 * lower goes to apply_in_transaction. There the missing scripts, the new version number and the
 * commit form one chain of steps, and the first failure in it leads to a rollback.
 */
#include "db/migrations/migrations.h"

#include <array>
#include <string>

#include "common/log.h"
#include "db/utils/statement.h"

namespace quillmark::db {
namespace {

constexpr std::string_view kTarget = "db::migrations";

// The newest version is this array's length, so the entries have to be numbered from 1 without
// gaps. With versions 1, 2 and 4 the stored version would be 3, and adding a version 5 later would
// run script 4 a second time.
constexpr Migration kMigrations[] = {
#include "db/migrations/embedded_migrations.inc"
};

// The inner lambda gathers a failed prepare and a failed read into one result, so both get the
// same message prefix. A new SQLite database reads as 0, which makes every script count as
// missing.
Result<std::int64_t> read_user_version(sqlite3* db) {
  auto version = [&]() -> Result<std::int64_t> {
    QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, "PRAGMA user_version"));
    return statement.map_one<std::int64_t>(
        [](const Statement& row) { return row.column_int64(0); });
  }();
  if (!version) return Error("Failed to read the schema version: " + version.error().chain());
  return version;
}

// Runs the scripts after `current` and stores the new version, all or nothing.
Status apply_in_transaction(sqlite3* db, std::int64_t current) {
  auto target = static_cast<std::int64_t>(std::size(kMigrations));
  if (auto begun = execute_batch(db, "BEGIN DEFERRED"); !begun) {
    return Error("Failed to start the migration transaction: " + begun.error().chain());
  }
  // Run as a lambda so that a failing step can return at once and still reach the rollback below,
  // the commit included.
  auto applied = [&]() -> Status {
    for (const Migration& migration : migrations()) {
      if (migration.version <= current) continue;
      log::info(kTarget, "Applying migration " + std::string(migration.name));
      if (auto ran = execute_batch(db, migration.up_sql); !ran) {
        return Error("Migration " + std::string(migration.name) +
                     " failed: " + ran.error().chain());
      }
    }
    if (auto set = execute_batch(db, "PRAGMA user_version = " + std::to_string(target)); !set) {
      return Error("Failed to store schema version " + std::to_string(target) + ": " +
                   set.error().chain());
    }
    if (auto committed = execute_batch(db, "COMMIT"); !committed) {
      return Error("Failed to commit the migrations: " + committed.error().chain());
    }
    return ok_status();
  }();
  if (!applied) {
    // Nothing of the failed step may stay behind. A rollback of a transaction that
    // SQLite has already ended by itself fails harmlessly.
    (void)execute_batch(db, "ROLLBACK");
    log::error(kTarget, applied.error().chain());
  }
  return applied;
}

}  // namespace

std::span<const Migration> migrations() { return kMigrations; }

Status run_migrations(sqlite3* db) {
  QM_TRY_ASSIGN(std::int64_t current, read_user_version(db));
  auto target = static_cast<std::int64_t>(std::size(kMigrations));
  if (current == target) {
    log::debug(kTarget, "Database schema is up to date at version " + std::to_string(current));
    return ok_status();
  }
  // The scripts lead upwards only, so a database from a newer program cannot be brought back to
  // this one's schema.
  if (current > target) {
    return Error("Database schema version " + std::to_string(current) +
                 " is newer than the newest version this program knows (" + std::to_string(target) +
                 ")");
  }
  QM_TRY(apply_in_transaction(db, current));
  log::info(kTarget, "Database schema migrated from version " + std::to_string(current) + " to " +
                         std::to_string(target));
  return ok_status();
}

}  // namespace quillmark::db
