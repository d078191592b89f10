/*
 * Checks the commands that store, delete and list the keys of LLM providers, calling them by name
 * through CommandHarness so that argument decoding and reply text are covered too. Each harness
 * starts from the default preferences in a fresh data folder, and the tests compare replies with
 * the locked state, the saved files and the log. Commands take the same lock as the tests, so a
 * test that looks at the state does so after its last call or in a scope of its own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app_state/preference_json.h"
#include "command_harness.h"

namespace quillmark::commands {
namespace {

using testing::CommandHarness;
using testing::LogCapture;
using Json = nlohmann::json;

// A null model or base_url is left out of the request, so the command sees an absent member and
// not a JSON null.
Json store_request(std::string provider, Json model, std::string key, Json base_url = nullptr) {
  Json request = {{"provider", provider}, {"api_key", key}};
  if (!model.is_null()) request["model_name"] = model;
  if (!base_url.is_null()) request["base_url"] = base_url;
  return {{"request", request}};
}

// ordered_json keeps success ahead of message. Plain json would sort the names, put message first
// and break the text comparison.
std::string result(bool success, const std::string& message) {
  return "ok " + nlohmann::ordered_json{{"success", success}, {"message", message}}.dump();
}

TEST(ApiKeyCommands, StoreAnswersEveryCase) {
  struct Case {
    std::string name;
    Json args;
    std::string reply;
    bool saved;
  };
  // Two kinds of refusal show here. A key the command itself rejects gives an "ok" reply with
  // success false, while arguments that cannot be decoded give "error". Provider names are
  // case-sensitive, so openai is unknown. The key with a line break is not blank and fails only
  // when the client is built, and even then nothing is saved.
  const Case cases[] = {
      {"blank key", store_request("OpenAI", nullptr, " \t "),
       result(false, "API key cannot be empty"), false},
      {"new OpenAI configuration", store_request("OpenAI", nullptr, " sk-1 "),
       result(true, "API key stored successfully for OpenAI"), true},
      {"existing Ollama configuration", store_request("Ollama", "llama2", "ol-1"),
       result(true, "API key stored successfully for Ollama"), true},
      {"key with a line break", store_request("OpenRouter", nullptr, "or-1\n"),
       result(false,
              "Failed to update client: The OpenRouter client cannot be built: the value of its "
              "Authorization header contains a control character"),
       false},
      {"unknown provider", store_request("openai", nullptr, "k"),
       "error invalid args `request` for command `store_user_api_key`: unknown variant `openai`, "
       "expected one of `Ollama`, `OpenRouter`, `OpenAI`",
       false},
      {"missing key",
       {{"request", {{"provider", "OpenAI"}}}},
       "error invalid args `request` for command `store_user_api_key`: missing field `api_key`",
       false},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so that a preferences.json saved by an earlier one cannot be
    // taken for this one's.
    CommandHarness harness;
    EXPECT_EQ(harness.call("store_user_api_key", c.args), c.reply) << c.name;
    EXPECT_EQ(std::filesystem::exists(harness.data_dir() / "preferences.json"), c.saved) << c.name;
  }
}

TEST(ApiKeyCommands, StoreChangesTheFirstMatchOrAppends) {
  CommandHarness harness;
  harness.call("store_user_api_key", store_request("OpenAI", nullptr, " sk-1 "));
  harness.call("store_user_api_key", store_request("Ollama", "llama2", "ol-1"));
  auto guard = harness.lock().lock();
  const auto& configs = (*guard)->preferences.client_configs;
  // There are three defaults: Ollama with llama2, OpenAI with a model, and OpenRouter. The OpenAI
  // request names no model, so it does not match the second and is appended at index 3, while the
  // Ollama request matches index 0 and changes it in place.
  ASSERT_EQ(configs.size(), 4u);
  EXPECT_EQ(configs[3].base_url, "https://api.openai.com/v1");
  EXPECT_EQ(configs[3].api_key, " sk-1 ");  // stored untrimmed
  EXPECT_FALSE(configs[3].is_local);
  EXPECT_EQ(configs[0].base_url, "http://localhost:11434/api");
  EXPECT_TRUE(configs[0].enabled);
  EXPECT_EQ(configs[0].api_key, "ol-1");
  // The later OpenAI configuration wins the slot.
  EXPECT_EQ((*guard)->llm_client.openai->base_url, "https://api.openai.com/v1");
  EXPECT_EQ((*guard)->llm_client.ollama->base_url, "http://localhost:11434/api");
  // The saved file never holds a key in the clear, and reads back to the state.
  std::string text = testing::read_file(harness.data_dir() / "preferences.json");
  EXPECT_EQ(text.find("sk-1"), std::string::npos);
  EXPECT_EQ(text.find("ol-1"), std::string::npos);
  EXPECT_EQ(*app_state::read_preferences(text), (*guard)->preferences);
}

TEST(ApiKeyCommands, StoreWithBaseUrlReplacesIt) {
  CommandHarness harness;
  harness.call("store_user_api_key",
               store_request("OpenAI", "deepseek-r1-distill-qwen-7b", "k", "http://elsewhere/v1"));
  auto guard = harness.lock().lock();
  // Provider and model both match the default at index 1, so its own address is replaced and no
  // entry is added.
  EXPECT_EQ((*guard)->preferences.client_configs[1].base_url, "http://elsewhere/v1");
}

TEST(ApiKeyCommands, DeleteAndInfo) {
  CommandHarness harness;
  LogCapture log;
  // Nothing matches: still rebuilt, saved and a success.
  EXPECT_EQ(harness.call("delete_user_api_key", {{"provider", "OpenRouter"}, {"modelName", "x"}}),
            result(true, "API key deleted successfully for OpenRouter"));
  // Deleting saves the whole state, prompts included, and not just the preferences.
  EXPECT_TRUE(std::filesystem::exists(harness.data_dir() / "system_prompts.json"));
  // The only usable configuration: a warning, the earlier clients stay.
  EXPECT_EQ(harness.call("delete_user_api_key",
                         {{"provider", "OpenAI"}, {"modelName", "deepseek-r1-distill-qwen-7b"}}),
            result(true, "API key deleted successfully for OpenAI"));
  EXPECT_TRUE(
      log.contains("[commands::api_keys][WARN] No enabled clients after deletion: No "
                   "enabled LLM client configurations with valid API keys"));
  EXPECT_TRUE(
      log.contains("[commands::api_keys][INFO] Deleting API key for provider: OpenAI, "
                   "model: Some(\"deepseek-r1-distill-qwen-7b\")"));
  EXPECT_TRUE(log.contains("Deleting API key for provider: OpenRouter, model: Some(\"x\")"));
  {
    // The braces release the lock before the next command needs it.
    auto guard = harness.lock().lock();
    EXPECT_TRUE((*guard)->llm_client.openai);
  }
  harness.call("store_user_api_key", store_request("OpenRouter", nullptr, ""));  // blank: refused
  harness.call("store_user_api_key", store_request("Ollama", "llama2", "secret-ollama"));
  // The deleted OpenAI entry is still listed, without a key and disabled: deletion clears an entry
  // and does not remove it. Keys are reported only as has_key.
  EXPECT_EQ(harness.call("get_api_key_info"),
            "ok "
            R"([{"provider":"Ollama","model_name":"llama2","has_key":true,)"
            R"("base_url":"http://localhost:11434/api","enabled":true},)"
            R"({"provider":"OpenAI","model_name":"deepseek-r1-distill-qwen-7b","has_key":false,)"
            R"("base_url":"http://localhost:1234/v1","enabled":false},)"
            R"({"provider":"OpenRouter","model_name":null,"has_key":false,)"
            R"("base_url":"https://openrouter.ai/api","enabled":false}])");
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("secret-ollama"), std::string::npos);
}

TEST(ApiKeyCommands, SaveFailuresAreReported) {
  CommandHarness harness;
  // A file where the data folder should be: it cannot be created.
  testing::write_file(harness.data_dir(), "in the way");
  // The same save failure is reported in two ways: storing answers "ok" with success false,
  // deleting answers "error".
  std::string store = harness.call("store_user_api_key", store_request("OpenAI", nullptr, "k"));
  EXPECT_TRUE(store.starts_with(
      R"(ok {"success":false,"message":"Failed to save configuration: Failed to create app data directory: )"))
      << store;
  std::string del = harness.call("delete_user_api_key", {{"provider", "OpenAI"}});
  EXPECT_TRUE(
      del.starts_with("error Failed to save app state: Failed to create app data directory: "))
      << del;
}

TEST(ApiKeyCommands, PoisonedLockIsReportedAndPromptsStillSettle) {
  CommandHarness harness;
  harness.poison();
  const std::string poisoned =
      "error Failed to lock app state: poisoned lock: another task failed inside";
  EXPECT_EQ(harness.call("store_user_api_key", store_request("OpenAI", nullptr, "k")), poisoned);
  EXPECT_EQ(harness.call("delete_user_api_key", {{"provider", "OpenAI"}}), poisoned);
  EXPECT_EQ(harness.call("get_api_key_info"), poisoned);
  // This command passes the lock's error on without the "Failed to lock app state" prefix. Its
  // answer also shows that it settles and does not leave the page waiting.
  EXPECT_EQ(harness.call("get_system_prompts"), "error poisoned lock: another task failed inside");
}

TEST(ApiKeyCommands, OverlappingStoresAllReachTheFile) {
  CommandHarness harness;
  std::vector<std::thread> callers;
  for (int i = 0; i < 8; ++i) {
    // i is captured by value because the loop changes it while earlier threads may still be
    // starting.
    callers.emplace_back([&, i] {
      harness.call("store_user_api_key",
                   store_request("OpenAI", "model-" + std::to_string(i), "k" + std::to_string(i)));
    });
  }
  for (auto& caller : callers) caller.join();
  auto read =
      app_state::read_preferences(testing::read_file(harness.data_dir() / "preferences.json"));
  ASSERT_TRUE(read);
  // Each thread names a model of its own, so each store appends: 3 defaults and 8 new entries make
  // 11. The count would fall short if a save with an older copy of the state landed last.
  EXPECT_EQ(read->client_configs.size(), 11u);
}

}  // namespace
}  // namespace quillmark::commands
