#pragma once
// login, exchange_code_for_tokens, refresh_access_token, get_user_info and logout. None of
// them writes a log record: their arguments and replies carry tokens.

#include "auth/auth_services.h"
#include "dispatch/command_table.h"

namespace quillmark::commands {

void register_auth_commands(dispatch::CommandTable& table, auth::AuthServices services);

}  // namespace quillmark::commands
