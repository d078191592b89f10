#include "shell/plugins/builtin/router.h"

#include "common/runtime.h"
#include "shell/plugins/builtin/dialog_plugin.h"
#include "shell/plugins/builtin/fs_plugin.h"
#include "shell/plugins/builtin/store_plugin.h"
#include "shell/plugins/builtin/system_plugins.h"

namespace quillmark::shell::plugins {

PluginTable builtin_plugin_table() {
  PluginTable table;
  add_app_commands(table);
  add_clipboard_commands(table);
  add_dialog_commands(table);
  add_fs_commands(table);
  add_shell_open_commands(table);
  add_opener_commands(table);
  add_store_commands(table);
  return table;
}

void PluginRouter::route(Invoke&& invoke, const permissions::Caller& caller) const {
  auto decision = permissions::check(access_list_, invoke.command, caller);
  if (!decision.allowed) {
    invoke.responder.reject(permissions::not_allowed(invoke.command));
    return;
  }
  auto failed = answer_failure(invoke);
  runtime::spawn([this, invoke = std::move(invoke),
                  grants = std::move(decision.grants)] { run(invoke, grants); },
                 std::move(failed));
}

void PluginRouter::run(const Invoke& invoke,
                       const std::vector<const permissions::CommandGrant*>& grants) const {
  auto handler = table_.find(invoke.command);
  if (handler == table_.end()) {
    invoke.responder.reject(command_not_found(invoke.command));
    return;
  }
  // Scopes are looked up by plugin name together with the grants, not by the full command.
  std::string plugin(plugin_of_command(invoke.command));
  PluginCall call{invoke, permissions::scopes_for(access_list_, plugin, grants)};
  auto outcome = handler->second(call);
  if (!outcome) {
    invoke.responder.reject(outcome.error().outermost());
  } else if (auto* bytes = std::get_if<Bytes>(&outcome.value())) {
    invoke.responder.resolve_bytes(std::move(*bytes));
  } else {
    invoke.responder.resolve(std::get<Json>(outcome.value()));
  }
}

}  // namespace quillmark::shell::plugins
