#pragma once
// The AI preferences and system prompts as "preferences.json" and "system_prompts.json"
// hold them, and the two records the API-key commands answer with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "llm_clients/client_config.h"

namespace quillmark::app_state {

using llm_clients::ClientConfig;
using llm_clients::ClientType;
using llm_clients::ModelInfo;

struct CompletionsPreferences {
  double temperature = 0.0;
  std::optional<std::uint64_t> max_tokens;
  std::optional<double> top_p;
  std::optional<std::uint64_t> top_k;
  std::optional<double> frequency_penalty;
  std::optional<double> presence_penalty;
  std::optional<std::string> default_system_prompt_id;
  ClientType client_type = ClientType::OpenAI;

  bool operator==(const CompletionsPreferences&) const = default;
};

struct EmbeddingPreferences {
  std::optional<std::uint64_t> dimension;
  bool normalize = false;
  bool cache_embeddings = false;
  std::optional<std::string> cache_directory;  // a path, held as its text
  ClientType client_type = ClientType::OpenAI;

  bool operator==(const EmbeddingPreferences&) const = default;
};

struct AIPreferences {
  CompletionsPreferences completions;
  EmbeddingPreferences embedding;
  std::vector<ClientConfig> client_configs;

  bool operator==(const AIPreferences&) const = default;
};

struct SystemPromptTemplate {
  std::string id;
  std::string name;
  std::string prompt;
  std::string description;

  bool operator==(const SystemPromptTemplate&) const = default;
};

struct ApiKeyInfo {
  ClientType provider = ClientType::OpenAI;
  std::optional<std::string> model_name;
  bool has_key = false;
  std::string base_url;
  bool enabled = false;
};

struct ApiKeyResult {
  bool success = false;
  std::string message;
};

AIPreferences default_preferences();
std::vector<SystemPromptTemplate> default_system_prompts();
// Used only when the preferences yield no provider client; never stored.
ClientConfig fallback_client_config();

inline constexpr std::string_view kOpenRouterDefaultBaseUrl = "https://openrouter.ai/api";

}  // namespace quillmark::app_state
