/*
 * Renders the current row of a stepped statement as multi-line text for logs, choosing the format
 * by each value's stored type. It only reads columns and does not step, so the caller can still
 * map the same row afterwards.
 */
#include "db/repositories/row_debug.h"

#include "common/text/debug_text.h"

namespace quillmark::db {

std::string debug_row(const Statement& row) {
  std::string out = "Row {\n";
  sqlite3_stmt* stmt = row.raw();
  for (int i = 0; i < row.column_count(); ++i) {
    out += "    ";
    out += sqlite3_column_name(stmt, i);
    out += ": ";
    // Reading by stored type avoids SQLite's in-place conversions, which could change what a later
    // column read sees.
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_NULL:
        out += "Null";
        break;
      case SQLITE_INTEGER:
        out += "Integer(" + std::to_string(sqlite3_column_int64(stmt, i)) + ")";
        break;
      case SQLITE_FLOAT:
        out += "Real(" + std::to_string(sqlite3_column_double(stmt, i)) + ")";
        break;
      case SQLITE_BLOB:
        // Only the size of a blob is shown, not its bytes.
        out += "Blob(" + std::to_string(sqlite3_column_bytes(stmt, i)) + " bytes)";
        break;
      default: {
        // Text is fetched before its byte count, so the count belongs to the UTF-8 form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        out += "Text(" +
               text::debug_quote(std::string_view(
                   text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)))) +
               ")";
      }
    }
    out += ",\n";
  }
  return out + "}";
}

}  // namespace quillmark::db
