/*
 * Maps client types to their names and back, and decides whether a configuration may be used.
 */
#include "llm_clients/client_config.h"

namespace quillmark::llm_clients {

std::string_view client_type_name(ClientType type) {
  switch (type) {
    case ClientType::Ollama:
      return "Ollama";
    case ClientType::OpenRouter:
      return "OpenRouter";
    case ClientType::OpenAI:
      return "OpenAI";
  }
  return "OpenAI";
}

std::optional<ClientType> client_type_from_name(std::string_view name) {
  // A new type must be added to this list too, or its name is not found. Matching is exact, so
  // "openai" gives nullopt.
  for (ClientType type : {ClientType::Ollama, ClientType::OpenRouter, ClientType::OpenAI}) {
    if (client_type_name(type) == name) return type;
  }
  return std::nullopt;
}

bool is_usable(const ClientConfig& config) {
  return config.enabled && (config.api_key.has_value() || config.is_local);
}

}  // namespace quillmark::llm_clients
