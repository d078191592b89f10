#include "app_state/preference_json.h"
#include "commands/app_state/register.h"

namespace quillmark::commands {
namespace {

Result<dispatch::Reply> get_system_prompts(app_state::AppStateLock& state) {
  std::vector<app_state::SystemPromptTemplate> prompts;
  {
    // A poisoned lock ends the task, but the page's call still settles with its text.
    QM_TRY_ASSIGN(auto guard, state.lock());
    prompts = guard->system_prompts;
  }
  nlohmann::ordered_json reply = nlohmann::ordered_json::array();
  for (const auto& prompt : prompts) reply.push_back(app_state::to_json(prompt));
  return dispatch::Reply::value(reply);
}

}  // namespace

void register_app_state_commands(dispatch::CommandTable& table,
                                 std::shared_ptr<app_state::AppStateLock> state) {
  table.add("get_system_prompts", shell::kNoArgs,
            [state](const shell::NoArgs&) { return get_system_prompts(*state); });
}

}  // namespace quillmark::commands
