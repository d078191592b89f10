#pragma once
// The logging that every repository operation shares: the statement text before a read,
// the changed-row count after a write, and SQLite's message when a write fails.

#include <sqlite3.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/log.h"
#include "common/result.h"
#include "db/utils/statement.h"

namespace quillmark::db {

// Debug record "Executing query: <sql>" (or with another prefix, e.g. "Executing sql: ").
void log_statement(std::string_view target, std::string_view sql,
                   std::string_view prefix = "Executing query: ");

// Error record "Raw Sqlite error: <message>" for a failed write.
void log_raw_sqlite_error(std::string_view target, const Error& error);

// Prepares `sql`, binds `values` (?1..?n, the count must match), runs it and answers the
// number of changed rows. Success logs "<success_text><count> rows affected" at debug
// level; any failure logs "Raw Sqlite error: " at error level and is returned.
Result<std::int64_t> execute_write(sqlite3* db, std::string_view target, std::string_view sql,
                                   const std::vector<Value>& values, std::string_view success_text);

// Prepares `sql` after logging it, binds `values` and maps every row.
template <class T, class F>
Result<std::vector<T>> query_rows(sqlite3* db, std::string_view target, std::string_view sql,
                                  const std::vector<Value>& values, F&& map,
                                  std::string_view log_prefix = "Executing query: ") {
  log_statement(target, sql, log_prefix);
  QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, sql));
  QM_TRY(statement.bind_all(values));
  return statement.map_rows<T>(std::forward<F>(map));
}

// Like query_rows, for the first row only; no row at all is an error.
template <class T, class F>
Result<T> query_one(sqlite3* db, std::string_view target, std::string_view sql,
                    const std::vector<Value>& values, F&& map,
                    std::string_view log_prefix = "Executing query: ") {
  log_statement(target, sql, log_prefix);
  QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, sql));
  QM_TRY(statement.bind_all(values));
  return statement.map_one<T>(std::forward<F>(map));
}

}  // namespace quillmark::db
