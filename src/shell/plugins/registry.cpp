#include "shell/plugins/registry.h"

#include <mutex>

#include "common/identity.h"
#include "common/log.h"
#include "common/paths.h"

#include "shell/plugins/oauth/plugin.h"
#include "shell/plugins/store/plugin.h"
#include "shell/plugins/updater/plugin.h"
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
  builder.plugin(make_oauth_plugin());
  builder.plugin(make_store_plugin());
  builder.plugin(make_updater_plugin());
  builder.plugin({"log", [](App&, PluginCommands&) { return start_log_plugin(); }});
  // fs, persisted-scope, clipboard-manager, dialog, shell and opener: the built-in
  // commands reach the page through the builder's plugin route.
  (void)callbacks;
}

std::vector<std::string> registered_plugin_names(const AppBuilder& builder) {
  std::vector<std::string> names;
  for (const auto& plugin : builder.plugins) names.push_back(plugin.name);
  return names;
}

}  // namespace quillmark::shell::plugins
