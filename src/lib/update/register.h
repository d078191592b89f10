#pragma once
// The update check command: `check_for_updates`.

#include "dispatch/command_table.h"

namespace quillmark::commands {

void register_update_commands(dispatch::CommandTable& table);

}  // namespace quillmark::commands
