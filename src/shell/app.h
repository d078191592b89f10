#pragma once
// What the program's own code sees of the desktop shell: the start-up context, dialogs,
// windows, the URL opener and the clipboard. The GTK platform implements it for the real
// window; a headless implementation serves tests and tools.

#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/dialogs/dialogs.h"
#include "shell/opener/opener.h"

namespace quillmark::shell {

struct Context;  // shell/context/context.h

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual Status show() = 0;
  virtual Status set_focus() = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual Status write_text(const std::string& text) = 0;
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
};

}  // namespace quillmark::shell
