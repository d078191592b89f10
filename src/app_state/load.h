#pragma once
// Building the state at start-up: both files from the data folder (the one the saves
// write), defaults for a file that is missing or malformed, then the provider clients
// with a local fallback. Never fails and writes nothing.

#include <filesystem>

#include "app_state/app_state.h"

namespace quillmark::app_state {

// From paths::app_data_dir(); start the log sinks first so its records are kept.
AppStateInner load_app_state();
AppStateInner load_app_state_from(const std::filesystem::path& dir);

}  // namespace quillmark::app_state
