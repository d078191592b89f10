#include "llm_clients/unified_client.h"

#include <gtest/gtest.h>

namespace quillmark::llm_clients {
namespace {

ClientConfig config(ClientType type, std::string base_url, std::optional<std::string> key,
                    bool is_local, bool enabled) {
  return {.client_type = type,
          .base_url = std::move(base_url),
          .api_key = std::move(key),
          .is_local = is_local,
          .enabled = enabled};
}

std::string describe(const std::optional<ProviderClient>& client) {
  if (!client) return "-";
  std::string text = client->base_url;
  for (const auto& [name, value] : client->http->default_headers()) {
    text += " | " + name + ": " + value;
  }
  return text;
}

TEST(UnifiedClient, BuildsOneClientPerProviderFromTheUsableConfigurations) {
  struct Case {
    std::string name;
    std::vector<ClientConfig> configs;
    std::string openai, ollama, openrouter;
  };
  const Case cases[] = {
      {"local OpenAI without key",
       {config(ClientType::OpenAI, "http://localhost:1234/v1", {}, true, true)},
       "http://localhost:1234/v1 | Authorization: Bearer ",
       "-",
       "-"},
      {"the later of two OpenAI configurations wins",
       {config(ClientType::OpenAI, "http://one", "k1", false, true),
        config(ClientType::OpenAI, "http://two", "k2", false, true)},
       "http://two | Authorization: Bearer k2",
       "-",
       "-"},
      {"only Ollama",
       {config(ClientType::Ollama, "http://localhost:11434/api", {}, true, true)},
       "-",
       "http://localhost:11434/api",
       "-"},
      {"OpenRouter ignores its stored base address",
       {config(ClientType::OpenRouter, "https://openrouter.ai/api", "or-key", false, true)},
       "-",
       "-",
       "https://openrouter.ai/api/v1 | Authorization: Bearer or-key"},
      {"disabled and keyless entries are skipped",
       {config(ClientType::OpenAI, "http://off", "k", false, false),
        config(ClientType::OpenAI, "http://nokey", {}, false, true),
        config(ClientType::Ollama, "http://o", {}, true, true)},
       "-",
       "http://o",
       "-"},
  };
  for (const Case& c : cases) {
    auto built = build_unified_client(c.configs);
    ASSERT_TRUE(built) << c.name << ": " << built.error().outermost();
    EXPECT_EQ(describe(built->openai), c.openai) << c.name;
    EXPECT_EQ(describe(built->ollama), c.ollama) << c.name;
    EXPECT_EQ(describe(built->openrouter), c.openrouter) << c.name;
  }
}

TEST(UnifiedClient, RefusesWhatCannotBeBuilt) {
  struct Case {
    std::vector<ClientConfig> configs;
    std::string error;
  };
  const Case cases[] = {
      {{}, "No enabled LLM client configurations with valid API keys"},
      {{config(ClientType::OpenAI, "u", "k", false, false),
        config(ClientType::OpenAI, "u", {}, false, true)},
       "No enabled LLM client configurations with valid API keys"},
      {{config(ClientType::OpenAI, "u", "sk-pasted\n", false, true)}, "control character"},
      {{config(ClientType::OpenRouter, "u", "a\x7f", false, true)}, "control character"},
      {{config(ClientType::OpenAI, "u", "tab\tis fine", false, true),
        config(ClientType::OpenRouter, "u", {}, true, true)},
       "without an API key"},
  };
  for (const Case& c : cases) {
    auto built = build_unified_client(c.configs);
    ASSERT_FALSE(built) << c.error;
    EXPECT_NE(built.error().outermost().find(c.error), std::string::npos)
        << built.error().outermost();
    EXPECT_EQ(built.error().outermost().find("sk-pasted"), std::string::npos);
  }
}

TEST(UnifiedClient, NextUsableConfigWalksInOrder) {
  std::vector<ClientConfig> configs = {config(ClientType::Ollama, "a", {}, true, false),
                                       config(ClientType::OpenAI, "b", "", false, true),
                                       config(ClientType::Ollama, "c", {}, true, true)};
  std::span<const ClientConfig> cursor(configs);
  EXPECT_EQ(next_usable_client_config(cursor)->base_url, "b");  // an empty key is a key
  EXPECT_EQ(next_usable_client_config(cursor)->base_url, "c");
  EXPECT_FALSE(next_usable_client_config(cursor));
}

}  // namespace
}  // namespace quillmark::llm_clients
