/*
 * Finds the state lock through the application behind a call, and turns ordered JSON into a reply.
 */
#include "commands/app_state/managed_state.h"

#include "shell/app.h"

namespace quillmark::commands {

Result<std::shared_ptr<app_state::AppStateLock>> managed_state(const shell::Invoke& invoke) {
  // The application pointer is tested before it is followed.
  auto lock = invoke.app ? invoke.app->state().get<app_state::AppStateLock>() : nullptr;
  if (!lock) return Error("The app state is not registered");
  return lock;
}

dispatch::Reply reply_ordered(const nlohmann::ordered_json& value) { return value; }

}  // namespace quillmark::commands
