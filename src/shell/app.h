#pragma once
// What the program's own code sees of the desktop shell: the start-up context, managed
// state, dialogs, windows, the URL opener and the clipboard. The GTK platform implements
// it for the real window; a headless implementation serves tests and tools.

#include <any>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "common/result.h"
#include "shell/dialogs/dialogs.h"

namespace quillmark::shell {

struct Context;  // shell/context/context.h

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual Status show() = 0;
  virtual Status set_focus() = 0;
};

class Opener {
 public:
  virtual ~Opener() = default;
  // Hands `url` to the system's default handler; the caller has checked the scope.
  virtual Status open_url(const std::string& url) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual Status write_text(const std::string& text) = 0;
};

// Objects registered once at start-up and looked up by type.
class ManagedState {
 public:
  template <class T>
  void manage(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    values_[std::type_index(typeid(T))] = std::move(value);
  }

  template <class T>
  std::shared_ptr<T> get() const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(std::type_index(typeid(T)));
    if (found == values_.end()) return nullptr;
    return std::any_cast<std::shared_ptr<T>>(found->second);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::any> values_;
};

class App {
 public:
  virtual ~App() = default;

  virtual const Context& context() const = 0;
  virtual Dialogs& dialogs() = 0;
  virtual Opener& opener() = 0;
  virtual Clipboard& clipboard() = 0;
  // The window with that label, or null.
  virtual std::shared_ptr<Window> get_window(std::string_view label) = 0;
  // Ends the event loop and the process with `code`.
  virtual void exit(int code) = 0;

  ManagedState& state() { return state_; }

 private:
  ManagedState state_;
};

}  // namespace quillmark::shell
