#pragma once
// The stored-file commands: add_file, get_file and delete_file.

#include "dispatch/command_table.h"

namespace quillmark::commands {

void register_files_commands(dispatch::CommandTable& table);

}  // namespace quillmark::commands
