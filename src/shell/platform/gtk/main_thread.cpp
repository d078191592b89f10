#include "shell/platform/main_thread.h"

#include <glib.h>

#include <thread>

#include "shell/platform/gtk/main_thread_id.h"

namespace quillmark::shell::platform {
namespace {

std::thread::id main_thread_id;

gboolean run_task(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

gboolean keep_waking(gpointer) { return G_SOURCE_CONTINUE; }

}  // namespace

void mark_main_thread() { main_thread_id = std::this_thread::get_id(); }

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

void post_to_main_thread(std::function<void()> task) {
  // GLib owns the copy until the idle source has run and is destroyed.
  auto* owned = std::make_unique<std::function<void()>>(std::move(task)).release();
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, owned, delete_task);
}

void run_on_main_thread(const std::function<void()>& task) {
  if (on_main_thread()) {
    task();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  post_to_main_thread([&] {
    task();
    done.set_value();
  });
  finished.wait();
}

void wait_on_main_thread(std::shared_future<void> done) {
  // A short timer wakes the loop so the future is checked even when nothing else happens.
  guint timer = g_timeout_add(10, keep_waking, nullptr);
  while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(timer);
}

}  // namespace quillmark::shell::platform
