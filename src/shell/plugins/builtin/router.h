#pragma once
// Routes "plugin:NAME|COMMAND" calls: the gate first, then the built-in's handler as a
// task on the shared runtime, so a dialog or a file operation never blocks the window.

#include "shell/permissions/gate.h"
#include "shell/plugins/builtin/plugin_call.h"

namespace quillmark::shell::plugins {

// Every built-in the page can reach.
PluginTable builtin_plugin_table();

class PluginRouter {
 public:
  PluginRouter(const permissions::AccessList& access_list, PluginTable table)
      : access_list_(access_list), table_(std::move(table)) {}

  // Answers the call: "Command <name> not allowed by ACL" without a grant, "Command <name>
  // not found" for a granted command that is not built, else the handler's outcome.
  void route(Invoke&& invoke, const permissions::Caller& caller) const;

  // Runs a granted call on the calling thread; what each task does.
  void run(const Invoke& invoke, const std::vector<const permissions::CommandGrant*>& grants) const;

 private:
  const permissions::AccessList& access_list_;
  PluginTable table_;
};

}  // namespace quillmark::shell::plugins
