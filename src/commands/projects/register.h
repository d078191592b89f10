#pragma once
// The five project commands.

#include "db/connection/database_location.h"
#include "dispatch/command_table.h"

namespace quillmark::commands {

// The bodies open their repositories on `database`.
void register_projects_commands(dispatch::CommandTable& table,
                                const db::DatabaseLocation& database);

}  // namespace quillmark::commands
