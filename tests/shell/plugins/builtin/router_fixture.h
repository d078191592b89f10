#pragma once
// The built-in plugins behind their router, in a temporary home: scripted dialogs, and an
// opener and clipboard that record what reached them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/paths.h"
#include "shell/app.h"
#include "shell/plugins/builtin/router.h"
#include "support/answer.h"

namespace quillmark::shell::plugins {

namespace fs = std::filesystem;

// The platform seen by the built-ins, without a screen.
class HeadlessApp : public App, public Opener, public Clipboard {
 public:
  explicit HeadlessApp(const fs::path& dialog_dir) : dialogs_(make_scripted_dialogs(dialog_dir)) {}
  // No built-in under test may need the context; one that asks for it ends the whole test program.
  const Context& context() const override { std::abort(); }
  Dialogs& dialogs() override { return *dialogs_; }
  Opener& opener() override { return *this; }
  Clipboard& clipboard() override { return *this; }
  std::shared_ptr<Window> get_window(std::string_view) override { return nullptr; }
  void exit(int) override {}
  Status open_url(const std::string& url) override {
    opened.push_back(url);
    return {};
  }
  // Keeps only the latest text, while opened above collects the addresses in order.
  Status write_text(const std::string& text) override {
    clipboard_text = text;
    return {};
  }

  std::vector<std::string> opened;
  std::string clipboard_text;

 private:
  std::unique_ptr<Dialogs> dialogs_;
};

class RouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() /
            ("qm-plugins-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "dialogs");
    ::setenv("HOME", home_.c_str(), 1);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      ::unsetenv(v);
    }
    // Has to follow the changes to the environment above, from which the folder is derived.
    data_ = *paths::app_data_dir();
    fs::create_directories(data_ / "files/documents");
    std::ofstream(data_ / "files/documents/design.json") << "{\"a\":1}";
    std::ofstream(home_ / ".bashrc") << "secret";
    app_ = std::make_shared<HeadlessApp>(home_ / "dialogs");
  }
  void TearDown() override { fs::remove_all(home_); }

  InvokeResponse call(std::string command, std::variant<Json, Bytes> payload, Headers headers = {},
                      permissions::Caller caller = {"main", "main", true}) {
    Invoke invoke;
    invoke.command = std::move(command);
    invoke.payload = std::move(payload);
    invoke.headers = std::move(headers);
    invoke.app = app_;
    return *quillmark::testing::answer_of(
        std::move(invoke), [&](Invoke&& call) { router_->route(std::move(call), caller); });
  }

  // Replaces earlier answers, one per line, and has to be called before the command that opens the
  // dialog.
  void answer_dialogs(const std::string& lines) {
    std::ofstream(home_ / "dialogs/answers") << lines;
  }

  fs::path home_, data_;
  std::shared_ptr<HeadlessApp> app_;
  // A test may put a router with a table of its own in its place.
  std::unique_ptr<PluginRouter> router_ =
      std::make_unique<PluginRouter>(permissions::access_list(), builtin_plugin_table());
};

}  // namespace quillmark::shell::plugins
