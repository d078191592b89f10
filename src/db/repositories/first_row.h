#pragma once
// The single-row reads of the repositories: log the statement, prepare, bind, step once.

#include <optional>
#include <string_view>
#include <vector>

#include "db/utils/statement.h"

namespace quillmark::db {

// The statement standing on its first row, or nothing when the query gives no row.
Result<std::optional<Statement>> first_row(sqlite3* db, std::string_view target,
                                           std::string_view sql, const std::vector<Value>& values,
                                           std::string_view log_prefix = "Executing query: ");

}  // namespace quillmark::db
