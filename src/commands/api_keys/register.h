#pragma once
// store_user_api_key, get_api_key_info and delete_user_api_key.

#include "dispatch/command_table.h"

namespace quillmark::commands {

void register_api_keys_commands(dispatch::CommandTable& table);

}  // namespace quillmark::commands
