#pragma once
// The shell's own command registry for "plugin:NAME|COMMAND" calls. Plugins add their
// commands while the application is built; the router looks them up by exact name.
// A permission gate, when installed, decides before any handler runs.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/ipc/invoke.h"

namespace quillmark::shell {

class PluginCommands {
 public:
  // Runs on the main thread and answers through invoke.responder, now or later.
  using Handler = std::function<void(Invoke invoke)>;
  // Runs as a task on the shared runtime; its value or outermost error is the answer.
  using TaskBody = std::function<Result<Json>(const Invoke& invoke)>;
  // An error text refuses the call; nothing lets it through.
  using Gate = std::function<std::optional<std::string>(const Invoke& invoke)>;

  void add(std::string_view plugin, std::string_view command, Handler handler);
  void add_task(std::string_view plugin, std::string_view command, TaskBody body);
  void set_gate(Gate gate) { gate_ = std::move(gate); }

  bool contains(std::string_view full_name) const { return handlers_.contains(full_name); }

  // Answers the call: the gate's refusal, "Command <name> not found", or the handler's.
  void route(Invoke invoke) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  Gate gate_;
};

// "plugin:" + plugin + "|" + command
std::string plugin_command_name(std::string_view plugin, std::string_view command);

}  // namespace quillmark::shell
