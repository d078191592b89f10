#include <gtest/gtest.h>

#include <thread>

#include "app_state/load.h"
#include "app_state/preference_json.h"
#include "app_state/save.h"
#include "test_support.h"

namespace quillmark::app_state {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

class LoadSave : public ::testing::Test {
 protected:
  void SetUp() override { secrets::use_keyring(testing::fixed_keyring()); }
  // The keyring is process-wide state, so it is taken out again before the next test starts.
  void TearDown() override { secrets::use_keyring(nullptr); }
  TempDir dir_;
};

std::string header_of(const llm_clients::ProviderClient& client) {
  const auto& headers = client.http->default_headers();
  return headers.empty() ? "<none>" : headers[0].first + ": " + headers[0].second;
}

TEST_F(LoadSave, NoFilesGiveTheDefaultsWithTheirRecords) {
  // Capture has to start before the load, since the records are written while it runs.
  LogCapture log;
  AppStateInner state = load_app_state_from(dir_.path());
  EXPECT_EQ(state.preferences, default_preferences());
  EXPECT_EQ(state.system_prompts, default_system_prompts());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[app_state][INFO] Creating default preferences",
                             "[app_state][INFO] Creating default system prompts",
                             "[app_state][INFO] Successfully initialized LLM client with 3 "
                             "configurations"}));
  // Of the three default configurations just the OpenAI one is enabled, so it alone gets a client,
  // while the record above counts all 3.
  ASSERT_TRUE(state.llm_client.openai);
  EXPECT_EQ(state.llm_client.openai->base_url, "http://localhost:1234/v1");
  // A local entry without a key still gets the header, with nothing after "Bearer ".
  EXPECT_EQ(header_of(*state.llm_client.openai), "Authorization: Bearer ");
  EXPECT_FALSE(state.llm_client.ollama);
  EXPECT_FALSE(state.llm_client.openrouter);
  EXPECT_TRUE(fs::is_empty(dir_.path()));  // loading writes nothing
}

TEST_F(LoadSave, UnreadableOrMalformedFilesFallBackEachOnItsOwn) {
  struct Case {
    std::string preferences;  // "<dir>" makes a folder of that name
    std::string prompts;
    std::vector<std::string> records;
    bool preferences_from_file;
  };
  const std::string valid = *write_preferences(default_preferences());
  const Case cases[] = {
      {"",
       "[]",
       {"[app_state][ERROR] Failed to parse preferences.json: EOF while parsing a value at line 1 "
        "column 0",
        "[app_state][INFO] Creating default preferences"},
       false},
      {"\xff\xfe{}", "[]", {"[app_state][INFO] Creating default preferences"}, false},
      {"<dir>", "[]", {"[app_state][INFO] Creating default preferences"}, false},
      {valid,
       "{\"id\": 1}",
       {"[app_state][ERROR] Failed to parse system_prompts.json: invalid type: map, expected a "
        "sequence at line 1 column 9",
        "[app_state][INFO] Creating default system prompts"},
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.preferences == "<dir>") {
      fs::create_directory(dir.path() / "preferences.json");
    } else {
      write_file(dir.path() / "preferences.json", c.preferences);
    }
    write_file(dir.path() / "system_prompts.json", c.prompts);
    LogCapture log;
    AppStateInner state = load_app_state_from(dir.path());
    auto lines = log.lines();
    lines.pop_back();  // the client record
    EXPECT_EQ(lines, c.records) << c.preferences;
    EXPECT_EQ(state.preferences, default_preferences());
    if (c.preferences_from_file) {
      EXPECT_EQ(state.system_prompts, default_system_prompts());
    } else {
      EXPECT_TRUE(state.system_prompts.empty());
    }
  }
}

TEST_F(LoadSave, NoUsableConfigurationGivesTheLocalFallback) {
  AIPreferences preferences = default_preferences();
  // Entry 1 is the one enabled by default, so the first round has three disabled configurations
  // and the second has none at all.
  preferences.client_configs[1].enabled = false;
  for (auto configs : {preferences.client_configs, std::vector<ClientConfig>{}}) {
    AIPreferences stored = preferences;
    stored.client_configs = configs;
    write_file(dir_.path() / "preferences.json", *write_preferences(stored));
    LogCapture log;
    AppStateInner state = load_app_state_from(dir_.path());
    // The fallback replaces the client alone; the stored preferences stay as they were read.
    EXPECT_EQ(state.preferences, stored);
    auto lines = log.lines();
    // Guards the index below, which would wrap around with fewer than two records.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "[app_state][WARN] Failed to initialize LLM client with saved configs: No enabled "
              "LLM client configurations with valid API keys");
    EXPECT_EQ(lines.back(), "[app_state][INFO] Creating fallback local client");
    ASSERT_TRUE(state.llm_client.ollama);
    // The default Ollama entry ends in "/api" and this address does not, which tells the fallback
    // client from one built out of the configurations.
    EXPECT_EQ(state.llm_client.ollama->base_url, "http://localhost:11434");
    EXPECT_EQ(header_of(*state.llm_client.ollama), "<none>");
    EXPECT_FALSE(state.llm_client.openai);
  }
}

TEST_F(LoadSave, SaveWritesBothFilesAndNextStartLoadsThem) {
  // Neither folder exists yet: the load has to cope with that and the save has to create both.
  fs::path dir = dir_.path() / "not" / "yet";
  AppStateInner state = load_app_state_from(dir);
  // Entry 0 is disabled, so this also shows that the key of an unused configuration is kept.
  state.preferences.client_configs[0].api_key = "sk-ollama";
  AppStateLock lock(std::move(state));
  ASSERT_TRUE(save_app_state_to(dir, lock));
  std::string text = read_file(dir / "preferences.json");
  EXPECT_EQ(text.find("sk-ollama"), std::string::npos);
  EXPECT_EQ(read_file(dir / "system_prompts.json"),
            *write_system_prompts(default_system_prompts()));
  AppStateInner again = load_app_state_from(dir);
  EXPECT_EQ(again.preferences.client_configs[0].api_key, "sk-ollama");
  // Only the two files: no temporary file is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(LoadSave, HandWrittenClearKeyIsUsedAndSealedByTheNextSave) {
  std::string text = *write_preferences(default_preferences());
  std::string clear = text;
  // The local OpenAI entry's key, typed in by hand.
  auto at = clear.find("\"api_key\": null", clear.find("http://localhost:1234/v1"));
  // The search began at the entry's address, which skips the Ollama entry's identical null key
  // earlier in the text.
  clear.replace(at, std::string("\"api_key\": null").size(), "\"api_key\": \"sk-by-hand\"");
  write_file(dir_.path() / "preferences.json", clear);
  AppStateLock lock(load_app_state_from(dir_.path()));
  {
    // The guard lives in its own block because the save below takes the same lock.
    auto guard = lock.lock();
    EXPECT_EQ(header_of(*(*guard)->llm_client.openai), "Authorization: Bearer sk-by-hand");
  }
  ASSERT_TRUE(save_app_state_to(dir_.path(), lock));
  std::string saved = read_file(dir_.path() / "preferences.json");
  EXPECT_EQ(saved.find("sk-by-hand"), std::string::npos);
  EXPECT_EQ(load_app_state_from(dir_.path()).preferences.client_configs[1].api_key, "sk-by-hand");
}

TEST_F(LoadSave, PoisonedLockSavesNothing) {
  AppStateLock lock(load_app_state_from(dir_.path()));
  try {
    auto guard = lock.lock();
    ASSERT_TRUE(guard);
    // Unwinding destroys the guard while an exception is in flight, and that is what poisons the
    // lock.
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(lock.is_poisoned());
  auto saved = save_app_state_to(dir_.path(), lock);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().outermost(),
            "Failed to lock app state: poisoned lock: another task failed inside");
  // The lock is checked before anything is written, so not even one of the files appears.
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(LoadSave, FailedWriteKeepsThePreviousFileWhole) {
  AppStateLock lock(load_app_state_from(dir_.path()));
  ASSERT_TRUE(save_app_state_to(dir_.path(), lock));
  std::string before = read_file(dir_.path() / "preferences.json");
  // A folder where the prompts file should go: the prompts write fails, preferences stay whole.
  fs::remove(dir_.path() / "system_prompts.json");
  fs::create_directory(dir_.path() / "system_prompts.json");
  auto saved = save_app_state_to(dir_.path(), lock);
  ASSERT_FALSE(saved);
  EXPECT_TRUE(saved.error().outermost().starts_with("Failed to write system prompts: "));
  // No key is set in this state, so nothing is sealed and a completed rewrite gives the same text
  // as before.
  EXPECT_EQ(read_file(dir_.path() / "preferences.json"), before);
}

TEST_F(LoadSave, ConcurrentSavesNeverInterleave) {
  AppStateLock lock(load_app_state_from(dir_.path()));
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!stop) {
      std::string text = read_file(dir_.path() / "preferences.json");
      // Before the first save there is no file, so an empty text is not counted; any other text
      // has to parse as a whole.
      if (!text.empty() && !read_preferences(text)) ++torn;
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      // The keys of the writers do not overlap: writer 1 sets 100 to 124 and writer 3 sets 300 to
      // 324. The lock is free between the change and the save, so a save may well store another
      // writer's key.
      for (int i = 0; i < 25; ++i) {
        {
          auto guard = lock.lock();
          (*guard)->preferences.client_configs[1].api_key = std::to_string(w * 100 + i);
        }
        ASSERT_TRUE(save_app_state_to(dir_.path(), lock));
      }
    });
  }
  for (auto& writer : writers) writer.join();
  // Set after the writers are joined, so that the reader keeps checking during all of their saves.
  stop = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  auto guard = lock.lock();
  // The thread that made the last change saved after it, so the file must hold that state; an
  // older save finishing later and replacing it would show here.
  EXPECT_EQ(*read_preferences(read_file(dir_.path() / "preferences.json")), (*guard)->preferences);
}

}  // namespace
}  // namespace quillmark::app_state
