#include "db/utils/repository_call.h"

#include <string>

namespace quillmark::db {

void log_statement(std::string_view target, std::string_view sql, std::string_view prefix) {
  std::string line(prefix);
  line += sql;
  log::debug(target, line);
}

void log_raw_sqlite_error(std::string_view target, const Error& error) {
  log::error(target, "Raw Sqlite error: " + error.chain());
}

Result<std::int64_t> execute_write(sqlite3* db, std::string_view target, std::string_view sql,
                                   const std::vector<Value>& values,
                                   std::string_view success_text) {
  auto run = [&]() -> Result<std::int64_t> {
    QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, sql));
    QM_TRY(statement.bind_all(values));
    return statement.execute();
  };
  auto changed = run();
  if (!changed) {
    log_raw_sqlite_error(target, changed.error());
    return changed;
  }
  log::debug(target, std::string(success_text) + std::to_string(*changed) + " rows affected");
  return changed;
}

}  // namespace quillmark::db
