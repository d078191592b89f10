#pragma once
// Hand-over to the main (GTK) thread, which owns every window, dialog and web view.

#include <functional>
#include <future>

namespace quillmark::shell::platform {

bool on_main_thread();

// Queues `task` for the main thread and returns at once.
void post_to_main_thread(std::function<void()> task);

// Runs `task` on the main thread and waits for it; on the main thread it runs at once.
void run_on_main_thread(const std::function<void()>& task);

// Blocks the main thread until `done` is ready, while still running hand-overs (a dialog
// that a worker asks for) so the wait cannot deadlock. IPC calls and close requests stay
// queued until the setup hook returns.
void wait_on_main_thread(std::shared_future<void> done);

}  // namespace quillmark::shell::platform
