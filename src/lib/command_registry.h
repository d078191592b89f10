#pragma once
// The program's command table: the 27 back-end commands under their exact names.

#include "dispatch/command_table.h"
#include "lib/services.h"

namespace quillmark::commands {

void register_all_commands(dispatch::CommandTable& table, const run::Services& services);

}  // namespace quillmark::commands
