/*
 * Runs the start-up load in a fixed order: preferences, then prompts, then the clients, which are
 * built from the configs just obtained. Each file falls back by itself, so a malformed prompts
 * file does not discard good preferences. Parse and client failures are logged here and not
 * returned to the caller.
 */
#include "app_state/load.h"

#include <fstream>
#include <sstream>

#include "app_state/preference_json.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/text/utf8.h"

namespace quillmark::app_state {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kTarget = "app_state";

// The file's text, or no value when it is missing or cannot be read as UTF-8 text.
std::optional<std::string> read_text(const fs::path& file) {
  // The error_code overloads report a file-system failure as false instead of throwing.
  std::error_code error;
  if (!fs::exists(file, error)) return std::nullopt;
  if (fs::is_directory(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string out = text.str();
  if (!text::is_valid_utf8(out)) return std::nullopt;
  return out;
}

// Three cases reach the defaults: no folder, no readable text, and text the reader rejects. Only
// the last logs an error first. `defaults` is a callable, so the default value is built just when
// it is needed.
template <class T, class Reader, class Defaults>
T load_file(const std::optional<fs::path>& dir, std::string_view name, Reader reader,
            Defaults defaults, std::string_view default_record) {
  if (dir) {
    if (auto text = read_text(*dir / name)) {
      auto value = reader(*text);
      if (value) return std::move(value).value();
      log::error(kTarget,
                 "Failed to parse " + std::string(name) + ": " + value.error().outermost());
    }
  }
  log::info(kTarget, default_record);
  return defaults();
}

AppStateInner load(const std::optional<fs::path>& dir) {
  AppStateInner state;
  state.preferences = load_file<AIPreferences>(dir, "preferences.json", read_preferences,
                                               default_preferences, "Creating default preferences");
  state.system_prompts = load_file<std::vector<SystemPromptTemplate>>(
      dir, "system_prompts.json", read_system_prompts, default_system_prompts,
      "Creating default system prompts");

  auto clients = llm_clients::build_unified_client(state.preferences.client_configs);
  if (clients) {
    log::info(kTarget, "Successfully initialized LLM client with " +
                           std::to_string(state.preferences.client_configs.size()) +
                           " configurations");
    state.llm_client = std::move(clients).value();
  } else {
    log::warn(kTarget,
              "Failed to initialize LLM client with saved configs: " + clients.error().outermost());
    log::info(kTarget, "Creating fallback local client");
    // The fallback goes straight to the builder and not into state.preferences, whose configs stay
    // as they were loaded. If this fails too, llm_client remains default-constructed.
    auto fallback = llm_clients::build_provider_clients({fallback_client_config()});
    if (fallback) state.llm_client = std::move(fallback).value();
  }
  return state;
}

}  // namespace

AppStateInner load_app_state() {
  auto dir = paths::app_data_dir();
  // A failed folder lookup becomes nullopt, which gives defaults for both files.
  return load(dir ? std::optional<fs::path>(*dir) : std::nullopt);
}

AppStateInner load_app_state_from(const fs::path& dir) { return load(dir); }

}  // namespace quillmark::app_state
