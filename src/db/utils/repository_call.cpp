#include "db/utils/repository_call.h"

#include <string>

namespace quillmark::db {

void log_statement(std::string_view target, std::string_view sql, std::string_view prefix) {
  std::string line(prefix);
  line += sql;
  log::debug(target, line);
}

namespace {

Result<Statement> prepare_bound(sqlite3* db, std::string_view sql,
                                const std::vector<Value>& values) {
  QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, sql));
  QM_TRY(statement.bind_all(values));
  return statement;
}

}  // namespace

Result<Statement> prepare_read(sqlite3* db, std::string_view target, std::string_view sql,
                               const std::vector<Value>& values, std::string_view log_prefix) {
  // Logging comes first, so SQL that fails to prepare or bind still appears in the log.
  log_statement(target, sql, log_prefix);
  return prepare_bound(db, sql, values);
}

Result<std::optional<Statement>> first_row(sqlite3* db, std::string_view target,
                                           std::string_view sql, const std::vector<Value>& values,
                                           std::string_view log_prefix) {
  QM_TRY_ASSIGN(Statement statement, prepare_read(db, target, sql, values, log_prefix));
  QM_TRY_ASSIGN(bool has_row, statement.step());
  if (!has_row) return std::optional<Statement>();
  // Moving the statement hands over its handle with its position, so the caller reads columns at
  // once; another step would skip this row.
  return std::optional<Statement>(std::move(statement));
}

void log_raw_sqlite_error(std::string_view target, const Error& error) {
  log::error(target, "Raw Sqlite error: " + error.chain());
}

Result<std::int64_t> execute_write(sqlite3* db, std::string_view target, std::string_view sql,
                                   const std::vector<Value>& values, std::string_view success_text,
                                   std::string_view count_text) {
  auto run = [&]() -> Result<std::int64_t> {
    QM_TRY_ASSIGN(Statement statement, prepare_bound(db, sql, values));
    return statement.execute();
  };
  auto changed = run();
  if (!changed) {
    log_raw_sqlite_error(target, changed.error());
    return changed;
  }
  log::debug(target,
             std::string(success_text) + std::to_string(*changed) + std::string(count_text));
  return changed;
}

}  // namespace quillmark::db
