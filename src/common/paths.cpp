/*
 * Works out folder paths without creating or checking them: an absolute environment value, or else
 * a default under HOME, gives the base, and the application identifier is appended. The
 * environment is read again on every call, so a change to it shows in the next result.
 */
#include "common/paths.h"

#include <cstdlib>
#include <string>

#include "common/identity.h"

namespace quillmark::paths {
namespace {

namespace fs = std::filesystem;

// An environment value that is set, non-empty and absolute.
std::optional<fs::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

Result<fs::path> xdg_base(const char* variable, const char* home_relative) {
  if (auto base = absolute_env(variable)) return *base;
  auto home = home_dir();
  // HOME matters only on this path: with `variable` set to an absolute path, a missing HOME is no
  // failure.
  if (!home) return std::move(home).error();
  return *home / home_relative;
}

Result<fs::path> app_folder(const char* variable, const char* home_relative) {
  auto base = xdg_base(variable, home_relative);
  if (!base) return std::move(base).error();
  // With HOME=/home/u and XDG_CACHE_HOME unset, the cache folder is /home/u/.cache/ plus the
  // identifier.
  return *base / std::string(identity::kIdentifier);
}

}  // namespace

Result<fs::path> home_dir() {
  if (auto home = absolute_env("HOME")) return *home;
  return Error("HOME is not set to an absolute path");
}

Result<fs::path> app_data_dir() { return app_folder("XDG_DATA_HOME", ".local/share"); }

Result<fs::path> app_log_dir() {
  auto data = app_data_dir();
  if (!data) return std::move(data).error();
  return *data / "logs";
}

Result<fs::path> app_config_dir() { return app_folder("XDG_CONFIG_HOME", ".config"); }
Result<fs::path> app_cache_dir() { return app_folder("XDG_CACHE_HOME", ".cache"); }
Result<fs::path> app_state_dir() { return app_folder("XDG_STATE_HOME", ".local/state"); }

Result<fs::path> runtime_dir() {
  // Returned without the identifier, unlike the fallback below.
  if (auto dir = absolute_env("XDG_RUNTIME_DIR")) return *dir;
  return app_data_dir();
}

}  // namespace quillmark::paths
