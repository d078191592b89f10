#pragma once
// A prepared statement that finalizes itself, with binding by position (?1..?n), stepping
// and column reading. Every failure carries SQLite's own message.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/result.h"

namespace quillmark::db {

// SQLite's message for the last failure on `db`.
Error sqlite_error(sqlite3* db);

// A value bound to a parameter: NULL, a 64-bit integer, a real or UTF-8 text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

class Statement {
 public:
  static Result<Statement> prepare(sqlite3* db, std::string_view sql);

  Statement(Statement&& other) noexcept
      : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { finalize(); }

  int parameter_count() const { return sqlite3_bind_parameter_count(stmt_); }

  // `index` counts from 1, as ?1 does.
  Status bind_text(int index, std::string_view text);
  Status bind_int64(int index, std::int64_t value);
  Status bind_double(int index, double value);
  Status bind_null(int index);
  Status bind_bool(int index, bool value) { return bind_int64(index, value ? 1 : 0); }
  Status bind(int index, const std::optional<std::string>& text);
  Status bind(int index, const std::optional<std::int64_t>& value);
  Status bind(int index, const Value& value);

  // Binds value k to parameter k; fails before binding anything when the number of values
  // differs from the statement's parameter count.
  Status bind_all(const std::vector<Value>& values);

  // True when a row is ready, false when the statement has finished.
  Result<bool> step();

  // Runs a statement that returns no rows (or whose rows are ignored) to completion and
  // answers the number of rows it changed.
  Result<std::int64_t> execute();

  // Column readers for the current row; `index` counts from 0. The checked readers fail
  // on a type that cannot be read as asked (NULL in a non-optional column, text as
  // integer, ...), naming the column.
  bool column_is_null(int index) const;
  Result<std::string> column_text(int index) const;
  Result<std::optional<std::string>> column_optional_text(int index) const;
  Result<std::int64_t> column_int64(int index) const;
  Result<std::optional<std::int64_t>> column_optional_int64(int index) const;
  Result<double> column_double(int index) const;
  Result<bool> column_bool(int index) const;
  int column_count() const { return sqlite3_column_count(stmt_); }

  // Maps every row with `map(const Statement&) -> Result<T>`, stopping at the first failure.
  template <class T, class F>
  Result<std::vector<T>> map_rows(F&& map) {
    std::vector<T> rows;
    for (;;) {
      QM_TRY_ASSIGN(bool has_row, step());
      if (!has_row) return rows;
      QM_TRY_ASSIGN(T row, map(static_cast<const Statement&>(*this)));
      rows.push_back(std::move(row));
    }
  }

  // Maps the first row; no row at all is an error.
  template <class T, class F>
  Result<T> map_one(F&& map) {
    QM_TRY_ASSIGN(bool has_row, step());
    if (!has_row) return Error(std::string(kNoRowsMessage));
    return map(static_cast<const Statement&>(*this));
  }

  // Makes the statement ready to run again; bindings stay.
  Status reset();
  void finalize();

  sqlite3_stmt* raw() const { return stmt_; }

  static constexpr std::string_view kNoRowsMessage = "Query returned no rows";

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Status check_bind(int rc);
  Error column_error(int index, std::string_view wanted) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

// Runs `sql`, which may hold several statements, in text order; stops at the first error.
Status execute_batch(sqlite3* db, std::string_view sql);

}  // namespace quillmark::db
