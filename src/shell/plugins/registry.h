#pragma once
// The shell plugins in their registration order: single-instance, oauth, store, updater,
// log, fs, persisted-scope, clipboard-manager, dialog, shell, opener.
//
// Only single-instance (shell/single_instance/plugin.h) and log do anything while the
// application is built; oauth, store and updater register their names alone. The
// built-in commands of the rest reach the page through the builder's plugin route.

#include <functional>
#include <string>
#include <vector>

#include "shell/builder.h"

namespace quillmark::shell::plugins {

struct PluginCallbacks {
  // Runs in the running instance, on the main thread, when the program is started again.
  std::function<void(App& app, std::vector<std::string> args, std::string cwd)> on_second_instance;
  // Queues a task for the main thread (the platform's post_to_main_thread).
  std::function<void(std::function<void()>)> post_to_main_thread;
};

void register_plugins(AppBuilder& builder, const PluginCallbacks& callbacks);

// The log plugin's configuration: standard output, "<product>.log" in the log folder,
// standard output again. Starts once; later calls do nothing.
Status start_log_plugin();

}  // namespace quillmark::shell::plugins
