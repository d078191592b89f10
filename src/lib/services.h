#pragma once
// What the start-up wiring makes once and hands down, each area getting only the pieces
// it needs. The dialogs, the opener and the exit forward to the App (shell/app_forwarder.h),
// which the setup hook binds before any call is served.

#include <functional>
#include <memory>

#include "app_state/app_state.h"
#include "db/connection/database_location.h"
#include "shell/dialogs/dialogs.h"
#include "shell/opener/opener.h"
#include "shell/plugins/store/store_service.h"

namespace quillmark::run {

struct Services {
  // The preferences, prompts and LLM client, behind their lock.
  std::shared_ptr<app_state::AppStateLock> state;
  std::shared_ptr<shell::Dialogs> dialogs;
  // The system's opener of addresses.
  std::shared_ptr<shell::Opener> opener;
  // Ends the event loop and the program with the code.
  std::function<void(int)> exit_program;
  // The key-value stores of the app data folder.
  std::shared_ptr<shell::store::StoreService> stores;
  // The database file, which start-up prepares before any command runs.
  db::DatabaseLocation database;
};

}  // namespace quillmark::run
