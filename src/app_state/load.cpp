#include "app_state/load.h"

#include <fstream>
#include <sstream>

#include "app_state/preference_json.h"
#include "common/log.h"
#include "common/paths.h"

namespace quillmark::app_state {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kTarget = "app_state";

bool valid_utf8(std::string_view text) {
  static constexpr unsigned kMinimum[] = {0, 0x80, 0x800, 0x10000};
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = text[i];
    std::size_t extra = lead < 0x80           ? 0
                        : (lead >> 5) == 0x6  ? 1
                        : (lead >> 4) == 0xE  ? 2
                        : (lead >> 3) == 0x1E ? 3
                                              : 4;
    if (extra == 4 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
    unsigned code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// The file's text, or no value when it is missing or cannot be read as UTF-8 text.
std::optional<std::string> read_text(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) return std::nullopt;
  if (fs::is_directory(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string out = text.str();
  if (!valid_utf8(out)) return std::nullopt;
  return out;
}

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
    auto fallback = llm_clients::build_provider_clients({fallback_client_config()});
    if (fallback) state.llm_client = std::move(fallback).value();
  }
  return state;
}

}  // namespace

AppStateInner load_app_state() {
  auto dir = paths::app_data_dir();
  return load(dir ? std::optional<fs::path>(*dir) : std::nullopt);
}

AppStateInner load_app_state_from(const fs::path& dir) { return load(dir); }

}  // namespace quillmark::app_state
