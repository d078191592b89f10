#pragma once
// The "updater" plugin: nothing to start; each update check builds its own updater from
// the compiled-in settings (shell/plugins/updater/updater.h).

#include "shell/builder.h"

namespace quillmark::shell {

Plugin make_updater_plugin();

}  // namespace quillmark::shell
