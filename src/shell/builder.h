#pragma once
// How the program describes itself to the desktop shell: plugins in registration order
// and the program hooks. The platform builds the application from it and the start-up
// context (shell/platform/run_app.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "shell/app.h"
#include "shell/ipc/invoke.h"

namespace quillmark::shell {

enum class WindowEventKind { CloseRequested, Destroyed };

struct WindowEvent {
  WindowEventKind kind;
};

struct Plugin {
  std::string name;  // also the command namespace: "plugin:<name>|..."
  // Runs during the build step, in registration order, on the main thread, before any
  // window exists. A failure stops the program. May be empty.
  std::function<Status(App& app)> setup;
};

// The window-event hook. Runs on the main thread; on CloseRequested the window closes
// once it returns (the close is never refused).
using WindowEventListener = std::function<void(App& app, Window& window, const WindowEvent& event)>;
// Runs once on the main thread after the window "main" exists; no IPC call and no close
// request is served before it returns.
using SetupHook = std::function<void(App& app)>;
// Takes a back-end command call; false when the name is not a command.
using InvokeHandler = std::function<bool(Invoke invoke)>;
// Takes every "plugin:" call; without one, each is answered "Command <name> not found".
using PluginRoute = std::function<void(Invoke invoke)>;

struct AppBuilder {
  std::vector<Plugin> plugins;
  SetupHook setup;
  InvokeHandler invoke_handler;
  PluginRoute plugin_route;
  std::vector<WindowEventListener> window_listeners;

  AppBuilder& plugin(Plugin plugin) {
    plugins.push_back(std::move(plugin));
    return *this;
  }
  AppBuilder& on_window_event(WindowEventListener listener) {
    window_listeners.push_back(std::move(listener));
    return *this;
  }
};

}  // namespace quillmark::shell
