#pragma once
// The small built-ins: application identity, clipboard, shell open and the opener.

#include "shell/plugins/builtin/plugin_call.h"

namespace quillmark::shell::plugins {

void add_app_commands(PluginTable& table);
void add_clipboard_commands(PluginTable& table);
void add_shell_open_commands(PluginTable& table);
void add_opener_commands(PluginTable& table);

}  // namespace quillmark::shell::plugins
