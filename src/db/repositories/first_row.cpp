/*
 * Runs a query up to its first row and hands the open statement to the caller, who must read the
 * columns before stepping or destroying it.
 */
#include "db/repositories/first_row.h"

#include "db/utils/repository_call.h"

namespace quillmark::db {

Result<std::optional<Statement>> first_row(sqlite3* db, std::string_view target,
                                           std::string_view sql, const std::vector<Value>& values,
                                           std::string_view log_prefix) {
  // Logged before the prepare, so that a statement SQLite refuses is logged too.
  log_statement(target, sql, log_prefix);
  QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, sql));
  QM_TRY(statement.bind_all(values));
  QM_TRY_ASSIGN(bool has_row, statement.step());
  if (!has_row) return std::optional<Statement>();
  return std::optional<Statement>(std::move(statement));
}

}  // namespace quillmark::db
