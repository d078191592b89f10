/*
 * Brings the program up in a fixed order: the calling thread is marked first so that later
 * hand-overs can recognise it, the WebKit version and the display are checked before the app
 * exists, and plugins start before the loop.
 */
#include "shell/platform/run_app.h"

#include "common/fatal.h"
#include "shell/platform/gtk/gtk_app.h"
#include "shell/platform/gtk/main_thread_id.h"
#include "shell/platform/gtk/webkit_version.h"

namespace quillmark::shell::platform {

void run_app(AppBuilder builder, Context context, RunOptions options) {
  mark_main_thread();
  if (auto supported = check_webkit_version(); !supported) fatal(supported.error().outermost());
  if (!gtk_init_check(nullptr, nullptr)) {
    fatal("error while running Quillmark application: cannot open the display");
  }
  auto app = std::make_shared<GtkShellApp>(std::move(builder), std::move(context), options);
  app->start_plugins();
  app->run_event_loop();
}

}  // namespace quillmark::shell::platform
