#pragma once
// The state lock the shell manages, as the preference commands reach it from a call.

#include <memory>

#include "app_state/app_state.h"
#include "common/result.h"
#include "dispatch/command_table.h"
#include "shell/ipc/invoke.h"

namespace quillmark::commands {

// The registered lock; an error when the call has no application or none is registered.
Result<std::shared_ptr<app_state::AppStateLock>> managed_state(const shell::Invoke& invoke);

// The reply with members in declaration order.
dispatch::Reply reply_ordered(const nlohmann::ordered_json& value);

}  // namespace quillmark::commands
