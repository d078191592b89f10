#pragma once
// Native dialogs for the page: message, confirm, ask, open and save.

#include "shell/plugins/builtin/plugin_call.h"

namespace quillmark::shell::plugins {

void add_dialog_commands(PluginTable& table);

}  // namespace quillmark::shell::plugins
