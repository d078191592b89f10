#pragma once
// store_user_api_key, get_api_key_info and delete_user_api_key.

#include <memory>

#include "app_state/app_state.h"
#include "dispatch/command_table.h"

namespace quillmark::commands {

// The bodies work on `state`, which the start-up wiring made.
void register_api_keys_commands(dispatch::CommandTable& table,
                                std::shared_ptr<app_state::AppStateLock> state);

}  // namespace quillmark::commands
