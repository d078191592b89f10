#include "shell/plugins/registry.h"

#include <mutex>

#include "common/identity.h"
#include "common/log.h"
#include "common/paths.h"

#include "shell/single_instance/plugin.h"

namespace quillmark::shell::plugins {

Status start_log_plugin() {
  static std::once_flag once;
  static Status started;
  std::call_once(once, [] {
    auto dir = paths::app_log_dir();
    if (!dir) {
      started = std::move(dir).error();
      return;
    }
    started = log::start_standard_sinks(dir.value(), identity::kProductName);
  });
  return started;
}

void register_plugins(AppBuilder& builder, const PluginCallbacks& callbacks) {
  builder.plugin(
      make_single_instance_plugin(callbacks.on_second_instance, callbacks.post_to_main_thread));
  // Nothing to start: each sign-in starts its own callback server
  // (shell/plugins/oauth/callback_server.h), stores open on first use
  // (shell/plugins/store/store.h) and each update check builds its own updater from the
  // compiled-in settings (shell/plugins/updater/updater.h).
  builder.plugin({"oauth", {}});
  builder.plugin({"store", {}});
  builder.plugin({"updater", {}});
  builder.plugin({"log", [](App&) { return start_log_plugin(); }});
  // fs, persisted-scope, clipboard-manager, dialog, shell and opener: the built-in
  // commands reach the page through the builder's plugin route.
}

}  // namespace quillmark::shell::plugins
