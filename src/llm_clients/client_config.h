#pragma once
// One LLM provider configuration as the preferences keep it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::llm_clients {

enum class ClientType { Ollama, OpenRouter, OpenAI };

// The variant name: the only form written to JSON, logs and replies.
std::string_view client_type_name(ClientType type);
std::optional<ClientType> client_type_from_name(std::string_view name);

struct ModelInfo {
  std::string id;
  bool operator==(const ModelInfo&) const = default;
};

// Every member has an initializer, so a designated initializer names only what it sets.
struct ClientConfig {
  ClientType client_type = ClientType::OpenAI;
  std::string base_url{};
  std::optional<std::string> api_key{};
  bool is_local = false;
  bool enabled = false;
  std::optional<std::string> completion_model{};
  std::optional<std::string> embedding_model{};
  std::vector<ModelInfo> available_models{};
  // A sealed key that none of this user's master keys opens (a file from another user):
  // never used, but written back exactly as it was read while no new key replaces it.
  std::optional<std::string> unopened_api_key{};

  bool operator==(const ClientConfig&) const = default;
};

// Enabled and either holding an API key (any text) or local.
bool is_usable(const ClientConfig& config);

}  // namespace quillmark::llm_clients
