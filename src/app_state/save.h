#pragma once
// Writing the state back to "preferences.json" and "system_prompts.json" in the data
// folder, under the state lock for the whole of serialising and writing, so two saves
// never interleave.

#include <filesystem>

#include "app_state/app_state.h"
#include "common/result.h"

namespace quillmark::app_state {

// What the API-key commands call after releasing the lock: creates the folder when
// missing, logs "App state saved successfully" at debug level.
Status save_app_state(AppStateLock& lock);
Status save_app_state_to(const std::filesystem::path& dir, AppStateLock& lock);

// Both files from `state` into `dir`, which must exist; stops at the first failure with
// "Failed to serialize preferences: ", "Failed to write preferences: ",
// "Failed to serialize system prompts: " or "Failed to write system prompts: " and the cause.
Status write_state_files(const std::filesystem::path& dir, const AppStateInner& state);

}  // namespace quillmark::app_state
