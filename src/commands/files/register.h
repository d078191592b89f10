#pragma once
// The stored-file commands: add_file, get_file and delete_file.

#include "db/connection/database_location.h"
#include "dispatch/command_table.h"

namespace quillmark::commands {

// The bodies open their repositories on `database`.
void register_files_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database);

}  // namespace quillmark::commands
