#pragma once
// The update dialogue: check the update server, tell the user the outcome in message
// dialogs and, on consent, download, verify and install the new version. All feedback is
// given by dialogs; the command's reply is always null.

#include <functional>
#include <string>

#include "common/result.h"
#include "shell/dialogs/dialogs.h"
#include "shell/plugins/updater/settings.h"
#include "shell/plugins/updater/updater.h"

namespace quillmark::update {

struct UpdateCheckEnvironment {
  shell::Dialogs& dialogs;
  // Called with 0 once an update is installed; ends the program.
  std::function<void(int)> exit_program;
  // Written once the whole package has arrived; standard output unless replaced.
  std::function<void()> on_download_finished{};
};

// Runs the whole dialogue and returns when it has ended. `options` carries the running
// version and, for tests, the executable to replace.
void run_update_check(const Result<shell::updater::UpdaterSettings>& settings,
                      shell::updater::UpdaterOptions options, UpdateCheckEnvironment& environment);

// "Update download finished" and a line break on standard output.
void print_download_finished();

}  // namespace quillmark::update
