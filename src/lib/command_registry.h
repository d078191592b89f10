#pragma once
// The program's command table: the 27 back-end commands under their exact names.

#include "dispatch/command_table.h"
#include "lib/services.h"
#include "shell/context/context.h"

namespace quillmark::commands {

// `context` gives the update check its settings and the running version.
void register_all_commands(dispatch::CommandTable& table, const run::Services& services,
                           const shell::Context& context);

}  // namespace quillmark::commands
