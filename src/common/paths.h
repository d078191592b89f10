#pragma once
// Every location the program uses, taken from HOME and the XDG variables, so a test can
// give the program a fresh temporary home. A relative XDG value is ignored, as the XDG
// base-directory rules say.

#include <filesystem>

#include "common/result.h"

namespace quillmark::paths {

// $XDG_DATA_HOME/com.quillmark.app (default ~/.local/share/...): $APPDATA and $APPLOCALDATA.
Result<std::filesystem::path> app_data_dir();
// <app data>/logs: $APPLOG.
Result<std::filesystem::path> app_log_dir();
// $XDG_CONFIG_HOME/com.quillmark.app: $APPCONFIG.
Result<std::filesystem::path> app_config_dir();
// $XDG_CACHE_HOME/com.quillmark.app: $APPCACHE.
Result<std::filesystem::path> app_cache_dir();
// $XDG_STATE_HOME/com.quillmark.app: holds only the master key file of sealed secrets.
Result<std::filesystem::path> app_state_dir();
// $XDG_RUNTIME_DIR when set, else the app data folder: single-instance lock and socket.
Result<std::filesystem::path> runtime_dir();
// $HOME.
Result<std::filesystem::path> home_dir();

}  // namespace quillmark::paths
