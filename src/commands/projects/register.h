#pragma once
// The five project commands.

#include "dispatch/command_table.h"

namespace quillmark::commands {

void register_projects_commands(dispatch::CommandTable& table);

}  // namespace quillmark::commands
