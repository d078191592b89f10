/*
 * Provides a shell::App that needs no desktop: messages are confirmed, file dialogs return no
 * path, clipboard writes succeed without effect, and addresses to open go to a function the test
 * sets through browser().
 */
#pragma once
// A headless stand-in for the desktop shell whose opener is a fake browser.

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/app.h"

namespace quillmark::testing {

class FunctionOpener : public shell::Opener {
 public:
  // May stay empty, in which case opening succeeds and the address is only recorded.
  std::function<Status(const std::string& url)> open;
  std::vector<std::string> opened;

  Status open_url(const std::string& url) override {
    {
      // The lock covers the record alone and is released before open runs, so a slow or re-entrant
      // opener cannot block on it.
      std::lock_guard lock(mutex_);
      opened.push_back(url);
    }
    return open ? open(url) : ok_status();
  }

 private:
  std::mutex mutex_;
};

class NoDialogs : public shell::Dialogs {
 public:
  bool message(const shell::MessageDialogOptions&) override { return true; }
  std::optional<std::vector<std::filesystem::path>> open(const shell::FileDialogOptions&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> save(const shell::FileDialogOptions&) override {
    return std::nullopt;
  }
};

class NoClipboard : public shell::Clipboard {
 public:
  Status write_text(const std::string&) override { return ok_status(); }
};

class TestApp : public shell::App {
 public:
  // There is no context to return a reference to, so a caller that asks for one ends the test run
  // at once.
  const shell::Context& context() const override { std::abort(); }  // not used by sign-in
  shell::Dialogs& dialogs() override { return dialogs_; }
  shell::Opener& opener() override { return opener_; }
  shell::Clipboard& clipboard() override { return clipboard_; }
  std::shared_ptr<shell::Window> get_window(std::string_view) override { return nullptr; }
  void exit(int) override {}

  FunctionOpener& browser() { return opener_; }

 private:
  FunctionOpener opener_;
  NoDialogs dialogs_;
  NoClipboard clipboard_;
};

}  // namespace quillmark::testing
