#include "db/connection/transaction.h"

#include "db/utils/repository_call.h"
#include "db/utils/statement.h"

namespace quillmark::db {
namespace {

Status run(Connection& connection, std::string_view target, std::string_view sql) {
  return connection.call([&](sqlite3* db) -> Status {
    Status done = execute_batch(db, sql);
    if (!done) log_raw_sqlite_error(target, done.error());
    return done;
  });
}

}  // namespace

Result<Transaction> Transaction::begin_immediate(Connection connection, std::string_view target) {
  QM_TRY_CONTEXT(run(connection, target, "BEGIN IMMEDIATE"), "Failed to begin transaction");
  return Transaction(std::move(connection), target);
}

Status Transaction::commit() {
  QM_TRY_CONTEXT(run(*connection_, target_, "COMMIT"), "Failed to commit transaction");
  connection_.reset();  // a failed COMMIT leaves the transaction to the rollback
  return {};
}

Transaction::~Transaction() {
  if (!connection_) return;
  // Nothing is left to undo when SQLite has already ended the transaction itself.
  (void)connection_->call([](sqlite3* db) -> Status {
    if (!sqlite3_get_autocommit(db)) (void)execute_batch(db, "ROLLBACK");
    return {};
  });
}

}  // namespace quillmark::db
