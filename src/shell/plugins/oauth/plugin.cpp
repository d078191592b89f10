/*
 * Builds a plugin entry with a name and empty setup.
 */
#include "shell/plugins/oauth/plugin.h"

namespace quillmark::shell {

Plugin make_oauth_plugin() { return Plugin{"oauth", {}}; }

}  // namespace quillmark::shell
