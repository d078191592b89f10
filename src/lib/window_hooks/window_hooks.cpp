/*
 * Saves the app state when a window is asked to close and brings the main window forward on a
 * second start. A failed save is logged and goes no further, since the event handler returns
 * nothing.
 */
#include "lib/window_hooks/window_hooks.h"

#include <thread>

#include "app_state/app_state.h"
#include "app_state/save.h"
#include "common/identity.h"
#include "common/log.h"
#include "common/paths.h"

namespace quillmark::window_hooks {

Status save_app_state_task(app_state::AppStateLock& state) {
  auto dir = paths::app_data_dir();
  if (!dir) return Error("Failed to get app data directory");
  // The guard lives until the return, so the lock is held while the files are written.
  QM_TRY_ASSIGN(auto guard, state.lock());
  return app_state::write_state_files(*dir, *guard);
}

void handle_window_event(app_state::AppStateLock& state, shell::Window& window,
                         const shell::WindowEvent& event) {
  if (event.kind != shell::WindowEventKind::CloseRequested) return;
  // Replaced by the thread's result; join() returns after that write, so reading `saved` below is
  // no race.
  Status saved = Error("The close-time save did not run");
  // The save runs on a thread of its own, which the main thread waits for.
  std::thread([&] { saved = save_app_state_task(state); }).join();
  if (!saved) {
    log::error("lib::window_hooks", "Failed to save app state on close: " + saved.error().chain());
  }
}

void on_second_instance(shell::App& app, std::vector<std::string> args, std::string cwd) {
  auto window = app.get_window(identity::kMainWindowLabel);
  if (!window) return;
  (void)window->show();
  (void)window->set_focus();
}

}  // namespace quillmark::window_hooks
