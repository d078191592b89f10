/*
 * Serialises the two parts of the application state, preferences and system prompts, and replaces
 * one JSON file for each in the data folder. Control runs from finding the default folder, through
 * creating it and taking the state lock, to the two writes, and the first failure ends the call
 * with a prefixed message.
 */
#include "app_state/save.h"

#include "app_state/preference_json.h"
#include "common/files/atomic_file.h"
#include "common/log.h"
#include "common/paths.h"

namespace quillmark::app_state {

namespace fs = std::filesystem;

Status write_state_files(const fs::path& dir, const AppStateInner& state) {
  auto preferences = write_preferences(state.preferences);
  if (!preferences) {
    return Error("Failed to serialize preferences: " + preferences.error().chain());
  }
  if (auto written = files::replace_file(dir / "preferences.json", *preferences); !written) {
    return Error("Failed to write preferences: " + written.error().chain());
  }
  // preferences.json is already replaced at this point, so a failure from here on leaves the new
  // preferences next to the previous prompts.
  auto prompts = write_system_prompts(state.system_prompts);
  if (!prompts) return Error("Failed to serialize system prompts: " + prompts.error().chain());
  if (auto written = files::replace_file(dir / "system_prompts.json", *prompts); !written) {
    return Error("Failed to write system prompts: " + written.error().chain());
  }
  return ok_status();
}

Status save_app_state_to(const fs::path& dir, AppStateLock& lock) {
  std::error_code error;
  // A folder that already exists sets no error, so repeated saves pass.
  fs::create_directories(dir, error);
  if (error) return Error("Failed to create app data directory: " + error.message());
  auto guard = lock.lock();
  if (!guard) return Error("Failed to lock app state: " + guard.error().outermost());
  QM_TRY(write_state_files(dir, **guard));
  log::debug("app_state", "App state saved successfully");
  return ok_status();
}

Status save_app_state(AppStateLock& lock) {
  auto dir = paths::app_data_dir();
  if (!dir) return Error("Failed to get app data directory: " + dir.error().outermost());
  return save_app_state_to(*dir, lock);
}

}  // namespace quillmark::app_state
