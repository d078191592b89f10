/*
 * Runs an update from start to finish in one blocking pass: build an updater, check, ask the user,
 * download, install, then end the program. Each step needs the result of the one before, so a
 * failure shows its dialog and returns at once. The answer that show() passes back matters just
 * for the consent question.
 */
#include "lib/update/check_for_updates.h"

#include "common/log.h"

namespace quillmark::update {
namespace {

using shell::MessageButtons;
using shell::MessageDialogOptions;
using shell::MessageKind;

bool show(shell::Dialogs& dialogs, std::string title, std::string text, MessageKind kind,
          MessageButtons buttons = MessageButtons::Ok) {
  return dialogs.message({std::move(title), std::move(text), kind, buttons});
}

// A failed download, verification or installation is never silent.
void show_update_failed(shell::Dialogs& dialogs, const Error& error) {
  show(dialogs, "Update Failed", "The update was not installed: " + error.chain(),
       MessageKind::Error);
}

}  // namespace

void print_download_finished() { log::print_line("Update download finished"); }

void run_update_check(const Result<shell::updater::UpdaterSettings>& settings,
                      shell::updater::UpdaterOptions options, UpdateCheckEnvironment& environment) {
  shell::Dialogs& dialogs = environment.dialogs;

  // A settings error is turned into an updater error, so missing settings and a failed build share
  // the one dialog below.
  auto updater = settings ? shell::updater::Updater::build(*settings, std::move(options))
                          : Result<shell::updater::Updater>(settings.error());
  if (!updater) {
    show(dialogs, "Updates Not Available", "Update checking is not available in this build.",
         MessageKind::Warning);
    return;
  }

  auto found = updater->check();
  if (!found) {
    show(dialogs, "Update Check Failed", "Failed to check for updates: " + found.error().chain(),
         MessageKind::Error);
    return;
  }
  // Two layers: the Result says whether the check worked, the optional inside it whether a release
  // was found; **found below peels off both.
  if (!found->has_value()) {
    show(dialogs, "No Updates Available",
         "Quillmark\nApp Version " + updater->current_version().to_string() +
             "\n\nYou're up to date!",
         MessageKind::Info);
    return;
  }

  const auto& release = **found;
  if (!show(dialogs, "Update Available",
            "A new app version " + release.version_text +
                " is available. Would you like to update now?",
            MessageKind::Info, MessageButtons::OkCancel)) {
    return;
  }

  // Calling an empty std::function throws, so an unset callback is replaced by the standard output
  // line.
  const auto on_finished =
      environment.on_download_finished ? environment.on_download_finished : print_download_finished;
  auto package = updater->download(release, on_finished);
  if (!package) return show_update_failed(dialogs, package.error());
  auto installed = updater->install(*package);
  if (!installed) return show_update_failed(dialogs, installed.error());
  if (environment.exit_program) environment.exit_program(0);
}

}  // namespace quillmark::update
