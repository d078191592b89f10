#pragma once
// The platform's build step and event loop (GTK: shell/platform/gtk).

#include "shell/builder.h"
#include "shell/context/context.h"

namespace quillmark::shell::platform {

struct RunOptions {
  bool automation = false;  // let WebKitWebDriver drive the main window
};

// Starts the plugins in order, then runs the event loop: creates the window "main" from
// the context, calls the setup hook, serves IPC calls and window events. Ends the process
// when the last window closes; never returns.
[[noreturn]] void run_app(AppBuilder builder, Context context, RunOptions options);

}  // namespace quillmark::shell::platform
