#include "commands/files/register.h"

#include "commands/files/file_commands.h"
#include "commands/json_text_body.h"

namespace quillmark::commands {

void register_files_commands(dispatch::CommandTable& table) {
  table.add("add_file", json_text_body(files::add_file));
  table.add("get_file", json_text_body(files::get_file));
  table.add("delete_file", json_text_body(files::delete_file));
}

}  // namespace quillmark::commands
