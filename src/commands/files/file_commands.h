/*
 * Declares the bodies that add, fetch and delete stored files. All three take the database
 * location first and the decoded arguments second, so the location can be bound at registration.
 */
#pragma once
// The stored-file command bodies, each with its decoded arguments.

#include <string>

#include "commands/arguments.h"
#include "common/result.h"
#include "contracts/file/file_model.h"
#include "db/connection/database_location.h"
#include "dispatch/command_table.h"

namespace quillmark::commands::files {

inline constexpr const char* kCommandsTarget = "commands::files";

struct FileIdArgs {
  std::string file_id;
};
// Being inline, the table is one object shared by every file that includes this header.
inline const json::FieldTable<FileIdArgs> kFileIdArgs{
    "FileIdArgs", {json::field<&FileIdArgs::file_id>("fileId")}};

// On success the reply is the new file's id, the value get_file and delete_file take as `fileId`.
Result<dispatch::Reply> add_file(const db::DatabaseLocation& database,
                                 const RequestArgs<contracts::FileUploadRequest>& args);
Result<dispatch::Reply> get_file(const db::DatabaseLocation& database, const FileIdArgs& args);
Result<dispatch::Reply> delete_file(const db::DatabaseLocation& database, const FileIdArgs& args);

}  // namespace quillmark::commands::files
