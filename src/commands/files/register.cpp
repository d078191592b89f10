#include "commands/files/register.h"

#include "commands/bind_first.h"
#include "commands/files/file_commands.h"
#include "commands/json_text_body.h"

namespace quillmark::commands {

void register_files_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database) {
  add_json_text_command(table, "add_file", kRequestArgs<contracts::FileUploadRequest>,
                        bind_first(database, files::add_file));
  add_json_text_command(table, "get_file", files::kFileIdArgs,
                        bind_first(database, files::get_file));
  add_json_text_command(table, "delete_file", files::kFileIdArgs,
                        bind_first(database, files::delete_file));
}

}  // namespace quillmark::commands
