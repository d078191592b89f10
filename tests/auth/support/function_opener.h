#pragma once
// The sign-in's opener in tests: a fake browser behind a function, and the addresses it
// was asked to open.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "shell/opener/opener.h"

namespace quillmark::testing {

class FunctionOpener : public shell::Opener {
 public:
  std::function<Status(const std::string& url)> open;
  std::vector<std::string> opened;

  Status open_url(const std::string& url) override {
    {
      std::lock_guard lock(mutex_);
      opened.push_back(url);
    }
    return open ? open(url) : ok_status();
  }

 private:
  std::mutex mutex_;
};

}  // namespace quillmark::testing
