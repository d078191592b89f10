/*
 * Maps full command names to handlers and sends each call through the gate, the lookup and then
 * the handler. Task commands are stored as ordinary handlers that start the body on the runtime
 * and answer from there.
 */
#include "shell/plugins/plugin_commands.h"

#include "common/runtime.h"

namespace quillmark::shell {

std::string plugin_command_name(std::string_view plugin, std::string_view command) {
  std::string name(kPluginCommandPrefix);
  name += plugin;
  name += '|';
  name += command;
  return name;
}

void PluginCommands::add(std::string_view plugin, std::string_view command, Handler handler) {
  // Adding a name again replaces its earlier handler.
  handlers_.insert_or_assign(plugin_command_name(plugin, command), std::move(handler));
}

void PluginCommands::add_task(std::string_view plugin, std::string_view command, TaskBody body) {
  add(plugin, command, [body = std::move(body)](Invoke invoke) {
    // `body` is copied, not moved, because the stored handler runs once per call.
    runtime::spawn([body, invoke = std::move(invoke)] {
      auto outcome = body(invoke);
      if (outcome) {
        invoke.responder.resolve(outcome.value());
      } else {
        invoke.responder.reject(outcome.error().outermost());
      }
    });
  });
}

void PluginCommands::route(Invoke invoke) const {
  // The gate comes before the lookup, so a refused call does not learn whether the command exists.
  if (gate_) {
    if (auto refusal = gate_(invoke)) {
      invoke.responder.reject(std::move(*refusal));
      return;
    }
  }
  auto found = handlers_.find(invoke.command);
  if (found == handlers_.end()) {
    invoke.responder.reject(command_not_found(invoke.command));
    return;
  }
  found->second(std::move(invoke));
}

}  // namespace quillmark::shell
