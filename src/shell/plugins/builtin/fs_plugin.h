#pragma once
// The file-system commands the page may call, each limited to the call's scopes (and,
// for writes, to paths picked in a save dialog during this run).

#include "shell/plugins/builtin/plugin_call.h"

namespace quillmark::shell::plugins {

void add_fs_commands(PluginTable& table);

}  // namespace quillmark::shell::plugins
