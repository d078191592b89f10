#include "commands/app_state/managed_state.h"

#include "shell/app.h"

namespace quillmark::commands {

Result<std::shared_ptr<app_state::AppStateLock>> managed_state(const shell::Invoke& invoke) {
  auto lock = invoke.app ? invoke.app->state().get<app_state::AppStateLock>() : nullptr;
  if (!lock) return Error("The app state is not registered");
  return lock;
}

Result<nlohmann::json> reply_ordered(const shell::Invoke& invoke,
                                     const nlohmann::ordered_json& value) {
  // The first answer wins, so the dispatcher's later answer with null is dropped.
  invoke.responder.resolve_json_text(value.dump());
  return nlohmann::json();
}

}  // namespace quillmark::commands
