#pragma once
// The update check command: `check_for_updates`.

#include <functional>
#include <memory>

#include "dispatch/command_table.h"
#include "shell/context/context.h"
#include "shell/dialogs/dialogs.h"

namespace quillmark::commands {

// The updater's settings and the running version come from `context`; the dialogue runs
// in `dialogs`, and an installed update ends the program through `exit_program`.
void register_update_commands(dispatch::CommandTable& table, const shell::Context& context,
                              std::shared_ptr<shell::Dialogs> dialogs,
                              std::function<void(int)> exit_program);

}  // namespace quillmark::commands
