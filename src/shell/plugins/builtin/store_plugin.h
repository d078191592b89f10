#pragma once
// The key-value store commands for the page: a store is loaded by its path (inside the
// app data folder) and then addressed by the resource id that load gave.

#include "shell/plugins/builtin/plugin_call.h"

namespace quillmark::shell::plugins {

void add_store_commands(PluginTable& table);

}  // namespace quillmark::shell::plugins
