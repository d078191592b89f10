/*
 * Stores, finds and deletes file records by id. Each operation hands a lambda to the connection,
 * which supplies the database handle, and adds its own context to an error that comes back. The
 * insert list, the select list and map_file_row share one column order, so a change to one has to
 * be made in all of them.
 */
#include "db/repositories/files_repository.h"

#include "common/log.h"
#include "db/repositories/value_helpers.h"
#include "db/utils/repository_call.h"

namespace quillmark::db {
namespace {

using contracts::FileModel;

constexpr std::string_view kTarget = kFilesTarget;

// The eleven marks are numbered in the order of the column list, and insert() has to fill its
// values in that same order.
constexpr std::string_view kInsertSql =
    "INSERT INTO files (\n"
    "            id, original_name, file_path, file_type, file_size, mime_type,\n"
    "            hash, created_at, updated_at, sync_status, cloud_url\n"
    "        ) VALUES (\n"
    "            ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11\n"
    "        )";

// Ends before any condition, so a caller appends its own " WHERE ..." with a leading space.
constexpr std::string_view kBaseSelect =
    "SELECT \n"
    "            id, original_name, file_path, file_type, file_size, mime_type,\n"
    "            hash, created_at, updated_at, sync_status, cloud_url\n"
    "         FROM files";

}  // namespace

// Reads by position, not by name. `first` is 0 for a query over files alone and 16 in the
// knowledge item join, where the item's sixteen columns come first and `cloud_url` is then column
// 26. The MIME type and the cloud URL may be null.
Result<FileModel> map_file_row(const Statement& row, int first) {
  FileModel file;
  QM_TRY_ASSIGN(file.id, row.column_text(first + 0));
  QM_TRY_ASSIGN(file.original_name, row.column_text(first + 1));
  QM_TRY_ASSIGN(file.file_path, row.column_text(first + 2));
  QM_TRY_ASSIGN(file.file_type, row.column_text(first + 3));
  QM_TRY_ASSIGN(file.file_size, row.column_int64(first + 4));
  QM_TRY_ASSIGN(file.mime_type, row.column_optional_text(first + 5));
  QM_TRY_ASSIGN(file.hash, row.column_text(first + 6));
  QM_TRY_ASSIGN(file.created_at, row.column_int64(first + 7));
  QM_TRY_ASSIGN(file.updated_at, row.column_int64(first + 8));
  QM_TRY_ASSIGN(file.sync_status, row.column_text(first + 9));
  QM_TRY_ASSIGN(file.cloud_url, row.column_optional_text(first + 10));
  return file;
}

// A connection that cannot be had is returned as the error, so a repository is built only around a
// connection that was obtained.
Result<FilesRepository> FilesRepository::open(const DatabaseLocation& database) {
  QM_TRY_ASSIGN(Connection connection, get_connection(database));
  return FilesRepository(std::move(connection));
}

Status FilesRepository::insert(const FileModel& file) {
  log::debug(kTarget, "Attempting to insert file: " + contracts::debug_text(file));
  // The lambda borrows `file` by reference, so it has to finish before this method returns.
  return connection_
      .call([&](sqlite3* db) -> Status {
        // Position decides the column: the first value goes to ?1 and the last to ?11. A missing
        // MIME type or cloud URL still needs its entry, or the values after it would move up by
        // one.
        std::vector<Value> values{
            file.id,
            file.original_name,
            file.file_path,
            file.file_type,
            integer_value(file.file_size),
            optional_text_value(file.mime_type),
            file.hash,
            integer_value(file.created_at),
            integer_value(file.updated_at),
            file.sync_status,
            optional_text_value(file.cloud_url),
        };
        QM_TRY(execute_write(db, kTarget, kInsertSql, values, "file insert successful, "));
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
        // An unknown id is a success with an empty optional, so a caller can tell it from a failed
        // query.
        if (!row) {
          log::debug(kTarget, "No file found with id: " + id);
          return std::optional<FileModel>();
        }
        // The columns are read from the live statement, so `row` has to outlive the mapping.
        const Statement& statement = *row;
        QM_TRY_ASSIGN(FileModel file, map_file_row(statement, 0));
        log::debug(kTarget, "Found file: " + contracts::debug_text(file));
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
