/*
 * Builds a plugin entry with a name and empty setup.
 */
#include "shell/plugins/store/plugin.h"

namespace quillmark::shell {

Plugin make_store_plugin() { return Plugin{"store", {}}; }

}  // namespace quillmark::shell
