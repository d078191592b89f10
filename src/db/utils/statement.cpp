/*
 * Wraps a prepared SQLite statement from SQL text to typed column values. A statement is prepared,
 * bound, then stepped, and columns are read while it stands on a row. Parameters count from 1 and
 * columns from 0. Column reads check index and stored type first, so a mismatch becomes an error
 * instead of one of SQLite's silent conversions. The object owns its handle, which moves with it
 * and is finalized once.
 */
#include "db/utils/statement.h"

#include <climits>

namespace quillmark::db {
namespace {

std::string_view type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

// Whitespace and stray semicolons after the statement are harmless; anything else would be
// silently ignored by prepare, so it is refused.
bool only_separators(const char* tail, const char* end) {
  for (; tail < end; ++tail) {
    char c = *tail;
    if (c != ';' && c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
  }
  return true;
}

}  // namespace

// The message describes the latest failed call on this connection, so it must be read before
// another call replaces it.
Error sqlite_error(sqlite3* db) { return Error(sqlite3_errmsg(db)); }

Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
  if (sql.size() > static_cast<std::size_t>(INT_MAX)) return Error("SQL text too long");
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK) {
    return sqlite_error(db);
  }
  // The handle goes into its owner before the remaining checks, so their error returns do not
  // leave it in a bare pointer.
  Statement statement(db, stmt);
  // SQLite reports success with a null handle for empty or comment-only text.
  if (stmt == nullptr) return Error("SQL text holds no statement");
  // "SELECT 1; " passes because only a space is left over, while "SELECT 1; SELECT 2" is refused
  // at the second S. A trailing comment is refused too.
  if (tail != nullptr && !only_separators(tail, sql.data() + sql.size())) {
    return Error("Multiple statements provided");
  }
  return statement;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this check, self-assignment would finalize the handle it is about to keep.
  if (this != &other) {
    finalize();
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

void Statement::finalize() {
  // The member is cleared as the handle is released, so a second call does nothing.
  if (stmt_ != nullptr) sqlite3_finalize(std::exchange(stmt_, nullptr));
}

Status Statement::check_bind(int rc) {
  if (rc == SQLITE_OK) return ok_status();
  return sqlite_error(db_);
}

Status Statement::bind_text(int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return Error("Text value too long");
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may end before the
  // statement runs.
  return check_bind(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT));
}

Status Statement::bind_int64(int index, std::int64_t value) {
  return check_bind(sqlite3_bind_int64(stmt_, index, value));
}

Status Statement::bind_double(int index, double value) {
  return check_bind(sqlite3_bind_double(stmt_, index, value));
}

Status Statement::bind_null(int index) { return check_bind(sqlite3_bind_null(stmt_, index)); }

Status Statement::bind(int index, const std::optional<std::string>& text) {
  return text ? bind_text(index, *text) : bind_null(index);
}

Status Statement::bind(int index, const std::optional<std::int64_t>& value) {
  return value ? bind_int64(index, *value) : bind_null(index);
}

Status Statement::bind(int index, const Value& value) {
  // The variant's type picks the bind call: monostate becomes NULL, and what is left after the two
  // number types is text.
  return std::visit(
      [&](const auto& v) -> Status {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return bind_null(index);
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          return bind_int64(index, v);
        } else if constexpr (std::is_same_v<V, double>) {
          return bind_double(index, v);
        } else {
          return bind_text(index, v);
        }
      },
      value);
}

Status Statement::bind_all(const std::vector<Value>& values) {
  int needed = parameter_count();
  // SQLite treats an unbound parameter as NULL, so too few values would otherwise run quietly with
  // wrong data. Three values for two parameters give "Got 3, needed 2".
  if (values.size() != static_cast<std::size_t>(needed)) {
    return Error("Wrong number of parameters passed to query. Got " +
                 std::to_string(values.size()) + ", needed " + std::to_string(needed));
  }
  // Value 0 goes to parameter ?1. The first failed bind stops the loop, with earlier values
  // already bound.
  for (int i = 0; i < needed; ++i) QM_TRY(bind(i + 1, values[static_cast<std::size_t>(i)]));
  return ok_status();
}

Result<bool> Statement::step() {
  switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW:
      return true;
    case SQLITE_DONE:
      return false;
    default:
      return sqlite_error(db_);
  }
}

Result<std::int64_t> Statement::execute() {
  // Rows a write may produce, such as from RETURNING, are stepped over and dropped, because the
  // statement has completed only at SQLITE_DONE.
  for (;;) {
    QM_TRY_ASSIGN(bool has_row, step());
    if (!has_row) break;
  }
  // The count is kept per connection and set by INSERT, UPDATE or DELETE; after another kind of
  // statement it still holds an older value.
  return static_cast<std::int64_t>(sqlite3_changes64(db_));
}

Status Statement::reset() {
  // SQLite repeats the error of the last failed step here, so an error does not mean that the
  // reset itself failed. Bound values survive a reset.
  if (sqlite3_reset(stmt_) != SQLITE_OK) return sqlite_error(db_);
  return ok_status();
}

Error Statement::column_error(int index, std::string_view wanted) const {
  const char* name = sqlite3_column_name(stmt_, index);
  // A NULL in the third column, called name, reads "Invalid column type Null at index: 2, name:
  // name, expected Text".
  return Error("Invalid column type " + std::string(type_name(sqlite3_column_type(stmt_, index))) +
               " at index: " + std::to_string(index) + ", name: " + (name != nullptr ? name : "?") +
               ", expected " + std::string(wanted));
}

bool Statement::column_is_null(int index) const {
  return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

Result<std::string> Statement::column_text(int index) const {
  if (index < 0 || index >= column_count()) {
    return Error("Invalid column index: " + std::to_string(index));
  }
  if (sqlite3_column_type(stmt_, index) != SQLITE_TEXT) return column_error(index, "Text");
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  // Using the byte count keeps any NUL characters inside the text.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

Result<std::optional<std::string>> Statement::column_optional_text(int index) const {
  // The range is tested before the NULL check, so a bad index falls through to column_text and is
  // reported instead of passing for NULL.
  if (index >= 0 && index < column_count() && column_is_null(index)) {
    return std::optional<std::string>();
  }
  QM_TRY_ASSIGN(std::string text, column_text(index));
  return std::optional<std::string>(std::move(text));
}

Result<std::int64_t> Statement::column_int64(int index) const {
  if (index < 0 || index >= column_count()) {
    return Error("Invalid column index: " + std::to_string(index));
  }
  if (sqlite3_column_type(stmt_, index) != SQLITE_INTEGER) return column_error(index, "Integer");
  return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index));
}

Result<std::optional<std::int64_t>> Statement::column_optional_int64(int index) const {
  if (index >= 0 && index < column_count() && column_is_null(index)) {
    return std::optional<std::int64_t>();
  }
  QM_TRY_ASSIGN(std::int64_t value, column_int64(index));
  return std::optional<std::int64_t>(value);
}

Result<double> Statement::column_double(int index) const {
  if (index < 0 || index >= column_count()) {
    return Error("Invalid column index: " + std::to_string(index));
  }
  int type = sqlite3_column_type(stmt_, index);
  // Integers are accepted as well, so a stored 3 reads as 3.0; text and NULL are errors.
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return column_error(index, "Real");
  return sqlite3_column_double(stmt_, index);
}

Result<bool> Statement::column_bool(int index) const {
  QM_TRY_ASSIGN(std::int64_t value, column_int64(index));
  // Any non-zero integer is true, and NULL fails in column_int64 instead of reading as false.
  return value != 0;
}

// Runs several statements in order and stops at the first failure; earlier ones keep their effect
// unless the SQL itself opened a transaction.
Status execute_batch(sqlite3* db, std::string_view sql) {
  std::string text(sql);  // sqlite3_exec needs the terminating NUL
  char* message = nullptr;
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return ok_status();
  // The error is built before the message is freed, since its text comes from that buffer.
  Error error(message != nullptr ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return error;
}

}  // namespace quillmark::db
