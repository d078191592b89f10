#pragma once
// Runs preference commands through the real dispatcher against a state registered on a
// headless application whose data folder is a temporary XDG_DATA_HOME.

#include <cstdlib>
#include <memory>

#include "app_state/app_state.h"
#include "app_state/load.h"
#include "app_state/test_support.h"
#include "commands/api_keys/register.h"
#include "commands/app_state/register.h"
#include "shell/app.h"
#include "support/answer.h"

namespace quillmark::testing {

// The aborting members stop the test at once if a command reaches for a service it should not
// need. Looking up a window is allowed and finds none.
class HeadlessApp final : public shell::App {
 public:
  const shell::Context& context() const override { std::abort(); }
  shell::Dialogs& dialogs() override { std::abort(); }
  shell::Opener& opener() override { std::abort(); }
  shell::Clipboard& clipboard() override { std::abort(); }
  std::shared_ptr<shell::Window> get_window(std::string_view) override { return nullptr; }
  void exit(int) override { std::abort(); }
};

class CommandHarness {
 public:
  CommandHarness() : app_(std::make_shared<HeadlessApp>()) {
    ::setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    secrets::use_keyring(fixed_keyring());
    lock_ = std::make_shared<app_state::AppStateLock>(app_state::load_app_state());
    commands::register_app_state_commands(table_, lock_);
    commands::register_api_keys_commands(table_, lock_);
  }
  ~CommandHarness() { secrets::use_keyring(nullptr); }

  // The page's view of the answer: "ok <json>" or "error <text>".
  std::string call(const std::string& command, nlohmann::json args = nlohmann::json::object()) {
    shell::Invoke invoke;
    invoke.command = command;
    invoke.payload = std::move(args);
    invoke.webview_label = "main";
    invoke.app = app_;
    auto response = answer_of(std::move(invoke), [this](shell::Invoke&& call) {
      return table_.dispatch(std::move(call));
    });
    if (!response) return "not found";
    return (response->kind == shell::InvokeResponse::Kind::Error ? "error " : "ok ") +
           response->text;
  }

  std::filesystem::path data_dir() const { return home_.path() / "com.quillmark.app"; }
  app_state::AppStateLock& lock() { return *lock_; }
  // The guard is a temporary, so the lock is free again when the statement ends.
  void poison() { lock_->lock()->poison(); }

 private:
  TempDir home_;
  std::shared_ptr<HeadlessApp> app_;
  std::shared_ptr<app_state::AppStateLock> lock_;
  dispatch::CommandTable table_;
};

}  // namespace quillmark::testing
