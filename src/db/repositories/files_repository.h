#pragma once
// The repository over files. The table has no user column: stored files are looked up by
// their id alone.

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "contracts/file/file_model.h"
#include "db/connection/connection.h"
#include "db/connection/transaction.h"
#include "db/repositories/column_table.h"
#include "db/utils/statement.h"

namespace quillmark::db {

inline constexpr std::string_view kFilesTarget = "db::repositories::files_repository";

// The eleven columns of files, in FileModel's field order. No operation updates a row.
const ColumnTable<contracts::FileModel>& file_columns();

// The file's columns from `first_column` on (a join has the item's columns before them).
Result<contracts::FileModel> map_file_row(const Statement& row, int first_column);

class FilesRepository {
 public:
  static Result<FilesRepository> open(const DatabaseLocation& database);
  explicit FilesRepository(Connection connection) : connection_(std::move(connection)) {}

  Status insert(const contracts::FileModel& file);
  Result<std::optional<contracts::FileModel>> find_by_id(const std::string& id);
  Status remove(const std::string& id);

  // Holds the write lock until committed: the command's lookup and its write in between
  // see no other call's change.
  Result<Transaction> begin_immediate() {
    return Transaction::begin_immediate(connection_, kFilesTarget);
  }

 private:
  Connection connection_;
};

}  // namespace quillmark::db
