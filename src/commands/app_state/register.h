#pragma once
// get_system_prompts.

#include <memory>

#include "app_state/app_state.h"
#include "dispatch/command_table.h"

namespace quillmark::commands {

// The bodies work on `state`, which the start-up wiring made.
void register_app_state_commands(dispatch::CommandTable& table,
                                 std::shared_ptr<app_state::AppStateLock> state);

}  // namespace quillmark::commands
