#include "lib/window_hooks/window_hooks.h"

#include <gtest/gtest.h>

#include "app_state/load.h"
#include "app_state/preference_json.h"
#include "app_state/test_support.h"

namespace quillmark::window_hooks {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class RecordingWindow final : public shell::Window {
 public:
  std::string label() const override { return "main"; }
  Status show() override {
    calls.push_back("show");
    return fail ? Status(Error("cannot show")) : ok_status();
  }
  Status set_focus() override {
    calls.push_back("focus");
    return fail ? Status(Error("cannot focus")) : ok_status();
  }
  std::vector<std::string> calls;
  bool fail = false;
};

class OneWindowApp final : public shell::App {
 public:
  const shell::Context& context() const override { std::abort(); }
  shell::Dialogs& dialogs() override { std::abort(); }
  shell::Opener& opener() override { std::abort(); }
  shell::Clipboard& clipboard() override { std::abort(); }
  std::shared_ptr<shell::Window> get_window(std::string_view label) override {
    return label == "main" ? window : nullptr;
  }
  void exit(int) override { std::abort(); }
  std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
};

class WindowHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    secrets::use_keyring(testing::fixed_keyring());
    fs::create_directories(data_dir());
    lock_ = std::make_shared<app_state::AppStateLock>(app_state::load_app_state());
  }
  void TearDown() override { secrets::use_keyring(nullptr); }
  fs::path data_dir() const { return home_.path() / "com.quillmark.app"; }

  TempDir home_;
  OneWindowApp app_;
  std::shared_ptr<app_state::AppStateLock> lock_;
};

TEST_F(WindowHooks, OnlyACloseRequestSaves) {
  handle_window_event(*lock_, *app_.window, {shell::WindowEventKind::Destroyed});
  EXPECT_TRUE(fs::is_empty(data_dir()));

  handle_window_event(*lock_, *app_.window, {shell::WindowEventKind::CloseRequested});
  EXPECT_EQ(testing::read_file(data_dir() / "preferences.json"),
            *app_state::write_preferences(app_state::default_preferences()));
  EXPECT_EQ(testing::read_file(data_dir() / "system_prompts.json"),
            *app_state::write_system_prompts(app_state::default_system_prompts()));
}

TEST_F(WindowHooks, FailedCloseSaveWritesNothingAndReturns) {
  {
    // A removed data folder: the close-time save does not make it again.
    fs::remove_all(data_dir());
    testing::LogCapture log;
    handle_window_event(*lock_, *app_.window, {shell::WindowEventKind::CloseRequested});
    EXPECT_FALSE(fs::exists(data_dir()));
    EXPECT_TRUE(log.contains("[lib::window_hooks][ERROR] Failed to save app state on close: "));
  }
  fs::create_directories(data_dir());
  lock_->lock()->poison();
  auto saved = save_app_state_task(*lock_);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().outermost(), "poisoned lock: another task failed inside");
  handle_window_event(*lock_, *app_.window, {shell::WindowEventKind::CloseRequested});
  EXPECT_TRUE(fs::is_empty(data_dir()));
}

TEST_F(WindowHooks, SecondInstanceShowsAndFocusesMain) {
  on_second_instance(app_, {"prog", "quillmark://anything"}, "/");
  EXPECT_EQ(app_.window->calls, (std::vector<std::string>{"show", "focus"}));
  app_.window->fail = true;
  on_second_instance(app_, {}, "/");  // failures are ignored
  EXPECT_EQ(app_.window->calls.size(), 4u);
  app_.window = nullptr;
  on_second_instance(app_, {}, "/");  // no window: nothing happens
}

}  // namespace
}  // namespace quillmark::window_hooks
