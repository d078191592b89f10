#include "llm_clients/unified_client.h"

namespace quillmark::llm_clients {
namespace {

Result<ProviderClient> provider_client(ClientType type, std::string base_url,
                                       std::optional<std::string> bearer) {
  http::Headers headers;
  // An empty key still adds the header, as "Bearer " with nothing after it; nullopt leaves it out.
  if (bearer) headers.emplace_back("Authorization", "Bearer " + *bearer);
  QM_TRY_ASSIGN(auto http, HttpClient::create(client_type_name(type), std::move(headers)));
  return ProviderClient{std::move(base_url), std::move(http)};
}

}  // namespace

UnifiedClient::~UnifiedClient() {
  openai.reset();
  ollama.reset();
  openrouter.reset();
}

std::optional<ClientConfig> next_usable_client_config(std::span<const ClientConfig>& cursor) {
  while (!cursor.empty()) {
    const ClientConfig& config = cursor.front();
    // Moving the cursor before the test steps over unusable entries too; `config` stays valid,
    // because the span does not own the elements.
    cursor = cursor.subspan(1);
    if (is_usable(config)) return config;
  }
  return std::nullopt;
}

Result<UnifiedClient> build_unified_client(const std::vector<ClientConfig>& configs) {
  std::vector<ClientConfig> usable;
  std::span<const ClientConfig> cursor(configs);
  while (auto config = next_usable_client_config(cursor)) usable.push_back(std::move(*config));
  if (usable.empty()) return Error(std::string(kNoUsableConfig));
  return build_provider_clients(usable);
}

Result<UnifiedClient> build_provider_clients(const std::vector<ClientConfig>& configs) {
  UnifiedClient clients;
  for (const ClientConfig& config : configs) {
    switch (config.client_type) {
      case ClientType::OpenRouter: {
        // A local OpenRouter configuration without a key counts as usable, yet ends here.
        if (!config.api_key) {
          return Error("The OpenRouter client cannot be built without an API key");
        }
        // The configuration's own base_url is not used for OpenRouter; the address is fixed.
        QM_TRY_ASSIGN(
            clients.openrouter,
            provider_client(config.client_type, std::string(kOpenRouterApiUrl), config.api_key));
        break;
      }
      case ClientType::OpenAI: {
        QM_TRY_ASSIGN(clients.openai, provider_client(config.client_type, config.base_url,
                                                      config.api_key.value_or("")));
        break;
      }
      case ClientType::Ollama: {
        QM_TRY_ASSIGN(clients.ollama,
                      provider_client(config.client_type, config.base_url, std::nullopt));
        break;
      }
    }
  }
  return clients;
}

}  // namespace quillmark::llm_clients
