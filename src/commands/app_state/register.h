#pragma once
// get_system_prompts.

#include "dispatch/command_table.h"

namespace quillmark::commands {

void register_app_state_commands(dispatch::CommandTable& table);

}  // namespace quillmark::commands
