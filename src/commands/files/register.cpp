/*
 * Adds the stored-file commands to the table, each bound to its own copy of the database location,
 * since std::bind_front stores its arguments by value.
 */
#include "commands/files/register.h"

#include <functional>

#include "commands/files/file_commands.h"

namespace quillmark::commands {

void register_files_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database) {
  table.add("add_file", kRequestArgs<contracts::FileUploadRequest>,
            std::bind_front(files::add_file, database));
  table.add("get_file", files::kFileIdArgs, std::bind_front(files::get_file, database));
  table.add("delete_file", files::kFileIdArgs, std::bind_front(files::delete_file, database));
}

}  // namespace quillmark::commands
