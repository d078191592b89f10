#pragma once
// The two hooks the run sequence gives the shell: the window-event listener, which saves
// the state to both preference files when a window is asked to close, and the callback
// that brings the window "main" to the front when the program is started again.

#include <string>
#include <vector>

#include "app_state/app_state.h"
#include "common/result.h"
#include "shell/builder.h"

namespace quillmark::window_hooks {

// Only a close request does anything: the save runs to completion on a runtime of its own
// while the main thread waits. The close always goes ahead, saved or not.
void handle_window_event(app_state::AppStateLock& state, shell::Window& window,
                         const shell::WindowEvent& event);

// The close-time save: both files into the existing data folder under the state lock.
// Stops at the first failing step; the caller logs it.
Status save_app_state_task(app_state::AppStateLock& state);

// Shows and focuses the window "main", ignoring failures; the arguments are not used.
void on_second_instance(shell::App& app, std::vector<std::string> args, std::string cwd);

}  // namespace quillmark::window_hooks
