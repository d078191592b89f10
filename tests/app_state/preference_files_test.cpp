/*
 * Pins down the text format of the preferences and system prompts files. Values are written and
 * compared with exact text or fragments, then read back and compared as values; hand-made texts
 * check optional members, sealed keys and the wording and position of errors. Reading and writing
 * keys both go through the process-wide keyring, which the fixture sets before each test and
 * clears after it.
 */
#include <gtest/gtest.h>

#include "app_state/preference_json.h"
#include "test_support.h"

namespace quillmark::app_state {
namespace {

// Compared character by character: the member order, the two-space indentation, the written-out
// nulls and the missing line break at the end are all part of the format.
constexpr std::string_view kDefaultPreferencesText = R"({
  "completions": {
    "temperature": 0.7,
    "max_tokens": 2048,
    "top_p": 0.95,
    "top_k": null,
    "frequency_penalty": null,
    "presence_penalty": null,
    "default_system_prompt_id": "default",
    "client_type": "OpenAI"
  },
  "embedding": {
    "dimension": null,
    "normalize": true,
    "cache_embeddings": true,
    "cache_directory": null,
    "client_type": "OpenAI"
  },
  "client_configs": [
    {
      "client_type": "Ollama",
      "base_url": "http://localhost:11434/api",
      "api_key": null,
      "is_local": true,
      "enabled": false,
      "completion_model": "llama2",
      "embedding_model": "llama2",
      "available_models": []
    },
    {
      "client_type": "OpenAI",
      "base_url": "http://localhost:1234/v1",
      "api_key": null,
      "is_local": true,
      "enabled": true,
      "completion_model": "deepseek-r1-distill-qwen-7b",
      "embedding_model": "text-embedding-ada-002",
      "available_models": []
    },
    {
      "client_type": "OpenRouter",
      "base_url": "https://openrouter.ai/api",
      "api_key": null,
      "is_local": false,
      "enabled": false,
      "completion_model": null,
      "embedding_model": null,
      "available_models": []
    }
  ]
})";

// The order of the prompts counts too, and long prompts stay on one line.
constexpr std::string_view kDefaultPromptsText = R"([
  {
    "id": "default",
    "name": "General Assistant",
    "prompt": "You are a helpful assistant.",
    "description": "A general purpose helpful AI assistant"
  },
  {
    "id": "code",
    "name": "Code Assistant",
    "prompt": "You are a helpful coding assistant. Provide clear, efficient, and well-documented code examples. Explain your code when appropriate.",
    "description": "An assistant focused on helping with programming and code"
  },
  {
    "id": "creative",
    "name": "Creative Writing Assistant",
    "prompt": "You are a creative writing assistant. Help with storytelling, character development, dialogue, and other creative writing tasks.",
    "description": "An assistant for creative writing and storytelling"
  }
])";

// A minimal valid file around one client configuration.
std::string with_config(std::string_view config) {
  return R"({"completions": {"temperature": 1, "client_type": "OpenAI"},
             "embedding": {"normalize": false, "cache_embeddings": false, "client_type": "Ollama"},
             "client_configs": [)" +
         std::string(config) + "]}";
}

class PreferenceFiles : public ::testing::Test {
 protected:
  void SetUp() override { secrets::use_keyring(testing::fixed_keyring()); }
  void TearDown() override { secrets::use_keyring(nullptr); }
};

TEST_F(PreferenceFiles, DefaultsAreWrittenExactly) {
  // The dereference relies on the write succeeding, which it can do here without sealing, as no
  // default configuration has a key.
  EXPECT_EQ(*write_preferences(default_preferences()), kDefaultPreferencesText);
  EXPECT_EQ(*write_system_prompts(default_system_prompts()), kDefaultPromptsText);
  // An empty list stays on one line, unlike a filled one.
  EXPECT_EQ(*write_system_prompts({}), "[]");
  // And read back to the same values.
  EXPECT_EQ(*read_preferences(kDefaultPreferencesText), default_preferences());
  EXPECT_EQ(*read_system_prompts(kDefaultPromptsText), default_system_prompts());
}

TEST_F(PreferenceFiles, KeysAreWrittenOnlySealed) {
  AIPreferences preferences = default_preferences();
  preferences.client_configs[1].api_key = "sk-local-1";
  preferences.client_configs[2].api_key = "sk-or-2";
  // Two models show the separator between objects and the deeper indentation; the first id has a
  // slash, which has to be written unescaped.
  preferences.client_configs[2].available_models = {{"a/b"}, {"c"}};
  preferences.completions.top_k = 40;
  preferences.embedding.cache_directory = "/tmp/cache \"q\"";
  auto text = write_preferences(preferences);
  ASSERT_TRUE(text) << text.error().chain();
  EXPECT_EQ(text->find("sk-local-1"), std::string::npos);
  EXPECT_EQ(text->find("sk-or-2"), std::string::npos);
  // The leading spaces and the comma are part of the search, so it checks the nesting depth as
  // well as the value.
  EXPECT_NE(text->find(R"(    "top_k": 40,)"), std::string::npos);
  EXPECT_NE(text->find(R"(    "cache_directory": "/tmp/cache \"q\"",)"), std::string::npos);
  EXPECT_NE(text->find(R"(      "api_key": "qm-sealed:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA)"),
            std::string::npos);
  EXPECT_NE(text->find(R"(      "available_models": [
        {
          "id": "a/b"
        },
        {
          "id": "c"
        }
      ]
    })"),
            std::string::npos);
  // Equality includes both keys, so reading has to open what writing sealed.
  EXPECT_EQ(*read_preferences(*text), preferences);
}

TEST_F(PreferenceFiles, ClearKeyIsReadAndSealedAtTheNextWrite) {
  // The two model names and the list of available models are left out, which a valid configuration
  // may do.
  auto read = read_preferences(with_config(
      R"({"client_type": "OpenAI", "base_url": "u", "api_key": "sk-typed", "is_local": false,
          "enabled": true})"));
  ASSERT_TRUE(read) << read.error().outermost();
  EXPECT_EQ(read->client_configs[0].api_key, "sk-typed");
  auto text = write_preferences(*read);
  EXPECT_EQ(text->find("sk-typed"), std::string::npos);
  // The second read starts from the sealed text, which shows that sealing kept the typed key
  // intact.
  EXPECT_EQ(read_preferences(*text)->client_configs[0].api_key, "sk-typed");
}

TEST_F(PreferenceFiles, KeyNoKnownKeyOpensIsKeptAsItWas) {
  secrets::Key other;
  other.fill(9);
  // Sealed with a keyring that holds just this other key, so the fixture's keyring cannot open it.
  std::string foreign = *secrets::Keyring({other}).seal("their key");
  auto read = read_preferences(with_config(R"({"client_type": "OpenAI", "base_url": "u",
      "api_key": ")" + foreign + R"(", "is_local": false, "enabled": true})"));
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->client_configs[0].api_key);
  // The entry is enabled and not local, so without an opened key it cannot be used.
  EXPECT_FALSE(is_usable(read->client_configs[0]));
  // The sealed text has to survive beside the empty `api_key`; writing null instead would lose a
  // key that another keyring could still open.
  EXPECT_NE(write_preferences(*read)->find(R"("api_key": ")" + foreign + "\""), std::string::npos);
}

TEST_F(PreferenceFiles, MembersReadByTheirRules) {
  // The members come in another order than the writer's, and the unknown one holds a nested object
  // and list that must be skipped whole.
  auto read = read_preferences(with_config(
      R"({"enabled": true, "is_local": true, "base_url": "b", "client_type": "Ollama",
          "api_key": null, "extra": {"nested": [1, 2]}})"));
  ASSERT_TRUE(read) << read.error().outermost();
  const ClientConfig& config = read->client_configs[0];
  EXPECT_TRUE(config.available_models.empty());
  EXPECT_FALSE(config.api_key);
  EXPECT_EQ(read->completions.temperature, 1.0);
  std::string text = *write_preferences(*read);
  // The file says 1 and the writer gives 1.0, so a whole number keeps its fraction and stays
  // recognisable as a floating-point value.
  EXPECT_NE(text.find(R"("temperature": 1.0,)"), std::string::npos);
  EXPECT_NE(text.find(R"("available_models": [])"), std::string::npos);
  EXPECT_NE(text.find(R"("api_key": null,)"), std::string::npos);
  // Unknown members are dropped on reading and so do not return at the next write.
  EXPECT_EQ(text.find("extra"), std::string::npos);
  EXPECT_TRUE(read_preferences(with_config(""))->client_configs.empty());
  // White space is accepted before, inside and after the list, including carriage returns and
  // tabs.
  EXPECT_TRUE(read_system_prompts(" [ ]\r\n\t")->empty());
}

TEST_F(PreferenceFiles, MalformedFilesAreRejectedWholeWithPosition) {
  // Has no braces, so that a case can append one more member before closing the object.
  const std::string ok_config =
      R"("client_type": "OpenAI", "base_url": "u", "is_local": false, "enabled": true)";
  struct Case {
    std::string text;
    // A part of the message, not all of it: some cases leave out the position.
    std::string error;
  };
  // Columns count from 1 and name the last character read. In "{} {}" that is the second opening
  // brace, column 4. The repeated `temperature` is noticed at the closing quote of its second
  // name, column 48, before its value is read. For "openai" the configuration starts at column 33
  // and the value's closing quote is at 33 + 23 = 56. A missing member is reported at the brace
  // that ends the object, since it could still have come until then.
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {with_config("{" + ok_config + "}") + " []", "trailing characters"},
      {"{\"completions\": {}", "EOF while parsing an object at line 1 column 18"},
      {"{\"completions\": {\"temperature\": 1, \"temperature\": 2}}",
       "duplicate field `temperature` at line 1 column 48"},
      {"{\n  \"embedding\": {}\n}", "missing field `completions` at line 3 column 1"},
      {with_config(R"({"client_type": "openai", "base_url": "u", "is_local": false,
                       "enabled": true})"),
       "unknown variant `openai`, expected one of `Ollama`, `OpenRouter`, `OpenAI` at line 3 "
       "column 56"},
      {with_config("{" + ok_config + R"(, "available_models": null})"),
       "invalid type: null, expected a sequence"},
      {with_config("{" + ok_config + R"(, "is_local": "yes"})"), "duplicate field `is_local`"},
      {with_config(R"({"client_type": "OpenAI", "base_url": 5, "is_local": false,
                       "enabled": true})"),
       "invalid type: integer `5`, expected a string at line 3 column 71"},
      {with_config(R"({"client_type": "OpenAI", "base_url": "u", "is_local": 1, "enabled": true})"),
       "invalid type: integer `1`, expected a boolean"},
      {with_config("{" + ok_config + R"(, "available_models": [{"name": "x"}]})"),
       "missing field `id`"},
  };
  for (const Case& c : cases) {
    auto read = read_preferences(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_NE(read.error().outermost().find(c.error), std::string::npos)
        << c.text << "\n  gave: " << read.error().outermost();
  }
  // Numbers: unsigned members refuse fractions, exponents and negatives.
  for (std::string max_tokens : {"2048.0", "-1", "2e3", "18446744073709551616"}) {
    // The rest of this text is valid, so the number alone can cause the failure.
    // 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit integer can
    // hold.
    auto read = read_preferences(R"({"completions": {"temperature": 0.5, "max_tokens": )" +
                                 max_tokens + R"(, "client_type": "OpenAI"},
        "embedding": {"normalize": true, "cache_embeddings": true, "client_type": "OpenAI"},
        "client_configs": []})");
    EXPECT_FALSE(read) << max_tokens;
  }
  auto prompts = read_system_prompts(R"({"id": "a"})");
  ASSERT_FALSE(prompts);
  // The map is 11 characters long, so the error is placed at its closing brace and not at its
  // start.
  EXPECT_EQ(prompts.error().outermost(),
            "invalid type: map, expected a sequence at line 1 column 11");
  // The description is missing, and a prompt has to have one.
  EXPECT_FALSE(read_system_prompts(R"([{"id": "a", "name": "n", "prompt": "p"}])"));
}

}  // namespace
}  // namespace quillmark::app_state
