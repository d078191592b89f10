#pragma once
// The provider clients built from the usable configurations: at most one each for
// OpenAI, Ollama and OpenRouter; the last usable configuration of a provider wins.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "llm_clients/client_config.h"
#include "llm_clients/http_client.h"

namespace quillmark::llm_clients {

inline constexpr std::string_view kOpenAiBaseUrl = "https://api.openai.com/v1";
inline constexpr std::string_view kOpenRouterApiUrl = "https://openrouter.ai/api/v1";
inline constexpr std::string_view kNoUsableConfig =
    "No enabled LLM client configurations with valid API keys";

struct ProviderClient {
  std::string base_url;
  std::shared_ptr<const HttpClient> http;
};

// Members in the order in which they are released.
struct UnifiedClient {
  std::optional<ProviderClient> openai;
  std::optional<ProviderClient> ollama;
  std::optional<ProviderClient> openrouter;

  ~UnifiedClient();
  UnifiedClient() = default;
  UnifiedClient(UnifiedClient&&) = default;
  UnifiedClient& operator=(UnifiedClient&&) = default;
};

// A copy of the next usable configuration from `cursor` on, advancing it past that one.
std::optional<ClientConfig> next_usable_client_config(std::span<const ClientConfig>& cursor);

// From the usable configurations of `configs`, in order; none usable is kNoUsableConfig.
Result<UnifiedClient> build_unified_client(const std::vector<ClientConfig>& configs);

// From exactly these configurations (usable ones, or the fallback alone).
Result<UnifiedClient> build_provider_clients(const std::vector<ClientConfig>& configs);

}  // namespace quillmark::llm_clients
