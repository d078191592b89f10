#include "db/repositories/files_repository.h"

#include "common/log.h"
#include "db/utils/repository_call.h"

namespace quillmark::db {
namespace {

using contracts::FileModel;

constexpr std::string_view kTarget = kFilesTarget;

// The statements keep the layout they are logged with.
const std::string kInsertSql =
    "INSERT INTO files (\n            " + file_columns().list("", "            ", {5}) +
    "\n        ) VALUES (\n            " + file_columns().placeholders() + "\n        )";

const std::string kBaseSelect = "SELECT \n            " +
                                file_columns().list("", "            ", {5}) +
                                "\n         FROM files";

}  // namespace

const ColumnTable<FileModel>& file_columns() {
  using F = FileModel;
  static const ColumnTable<F> table{"FileModel",
                                    {
                                        column<&F::id>("id"),
                                        column<&F::original_name>("original_name"),
                                        column<&F::file_path>("file_path"),
                                        column<&F::file_type>("file_type"),
                                        column<&F::file_size>("file_size"),
                                        column<&F::mime_type>("mime_type"),
                                        column<&F::hash>("hash"),
                                        column<&F::created_at>("created_at"),
                                        column<&F::updated_at>("updated_at"),
                                        column<&F::sync_status>("sync_status"),
                                        column<&F::cloud_url>("cloud_url"),
                                    }};
  return table;
}

Result<FileModel> map_file_row(const Statement& row, int first) {
  return file_columns().read(row, first);
}

// A connection that cannot be had is returned as the error, so a repository is built only around a
// connection that was obtained.
Result<FilesRepository> FilesRepository::open(const DatabaseLocation& database) {
  QM_TRY_ASSIGN(Connection connection, get_connection(database));
  return FilesRepository(std::move(connection));
}

Status FilesRepository::insert(const FileModel& file) {
  log::debug(kTarget, "Attempting to insert file: " + file_columns().debug_text(file));
  return connection_
      .call([&](sqlite3* db) -> Status {
        QM_TRY(execute_write(db, kTarget, kInsertSql, file_columns().values(file),
                             "file insert successful, "));
        return {};
      })
      .context("Failed to execute insert");
}

Result<std::optional<FileModel>> FilesRepository::find_by_id(const std::string& id) {
  log::debug(kTarget, "Attempting to find file by id:" + id);
  return connection_
      .call([&](sqlite3* db) -> Result<std::optional<FileModel>> {
        std::string sql = std::string(kBaseSelect) + " WHERE id = ?1";
        QM_TRY_ASSIGN(auto row, first_row(db, kTarget, sql, {id}, "Executing sql: "));
        if (!row) {
          log::debug(kTarget, "No file found with id: " + id);
          return std::optional<FileModel>();
        }
        const Statement& statement = *row;
        QM_TRY_ASSIGN(FileModel file, map_file_row(statement, 0));
        log::debug(kTarget, "Found file: " + file_columns().debug_text(file));
        return std::optional<FileModel>(std::move(file));
      })
      .context("Failed to execute find_by_id");
}

Status FilesRepository::remove(const std::string& id) {
  log::debug(kTarget, "Attempting to delete file with id: " + id);
  return connection_
      .call([&](sqlite3* db) -> Status {
        // SQLite counts a DELETE that matches no row as a success.
        QM_TRY(execute_write(db, kTarget, "DELETE FROM files WHERE id = ?1", {id},
                             "file deletion successful, "));
        return {};
      })
      .context("Failed to execute delete");
}

}  // namespace quillmark::db
