#pragma once
// The steps every repository operation shares: a read logs its statement, then prepares
// and binds it; a write prepares and binds, then logs the changed-row count, or SQLite's
// message when it fails.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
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
// number of changed rows. Success logs "<success_text><count><count_text>" at debug level;
// any failure logs "Raw Sqlite error: " at error level and is returned.
Result<std::int64_t> execute_write(sqlite3* db, std::string_view target, std::string_view sql,
                                   const std::vector<Value>& values, std::string_view success_text,
                                   std::string_view count_text = " rows affected");

// How every read starts: the debug record "<log_prefix><sql>", then `sql` prepared with
// `values` bound (?1..?n, the count must match).
Result<Statement> prepare_read(sqlite3* db, std::string_view target, std::string_view sql,
                               const std::vector<Value>& values,
                               std::string_view log_prefix = "Executing query: ");

// A read that maps every row.
template <class T, class F>
Result<std::vector<T>> query_rows(sqlite3* db, std::string_view target, std::string_view sql,
                                  const std::vector<Value>& values, F&& map,
                                  std::string_view log_prefix = "Executing query: ") {
  QM_TRY_ASSIGN(Statement statement, prepare_read(db, target, sql, values, log_prefix));
  return statement.map_rows<T>(std::forward<F>(map));
}

// A read of the first row only; no row at all is an error.
template <class T, class F>
Result<T> query_one(sqlite3* db, std::string_view target, std::string_view sql,
                    const std::vector<Value>& values, F&& map,
                    std::string_view log_prefix = "Executing query: ") {
  QM_TRY_ASSIGN(Statement statement, prepare_read(db, target, sql, values, log_prefix));
  return statement.map_one<T>(std::forward<F>(map));
}

// A read of the first row only: the statement standing on it, or nothing when the query
// gives no row.
Result<std::optional<Statement>> first_row(sqlite3* db, std::string_view target,
                                           std::string_view sql, const std::vector<Value>& values,
                                           std::string_view log_prefix = "Executing query: ");

}  // namespace quillmark::db
