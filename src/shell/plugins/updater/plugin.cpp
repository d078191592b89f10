/*
 * Makes the plugin value from its name and an empty member.
 */
#include "shell/plugins/updater/plugin.h"

namespace quillmark::shell {

Plugin make_updater_plugin() { return Plugin{"updater", {}}; }

}  // namespace quillmark::shell
