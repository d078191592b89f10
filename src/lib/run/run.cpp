#include "lib/run/run.h"

#include <cstring>
#include <future>
#include <memory>

#include "common/fatal.h"
#include "common/files/atomic_file.h"
#include "common/paths.h"
#include "common/runtime.h"
#include "dispatch/command_table.h"
#include "lib/command_registry.h"
#include "lib/run/context_thread.h"
#include "lib/run/database_start.h"
#include "shell/platform/main_thread.h"
#include "shell/plugins/registry.h"

#include "app_state/load.h"
#include "db/connection/init.h"
#include "lib/window_hooks/window_hooks.h"
#include "shell/app_forwarder.h"
#include "shell/ipc/envelope.h"
#include "shell/permissions/access_list.h"
#include "shell/plugins/builtin/router.h"
#include "shell/plugins/store/store_service.h"

namespace quillmark::run {

shell::platform::RunOptions parse_run_options(int argc, char** argv) {
  shell::platform::RunOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  }
  return options;
}

void setup_app(shell::App& app, const db::DatabaseLocation& database) {
  // The initialisation runs on the runtime while the main thread waits here, still able
  // to show the dialog that a failure asks for.
  auto done = std::make_shared<std::promise<void>>();
  std::shared_future<void> finished = done->get_future().share();
  // Capturing app and database by reference relies on setup_app not returning before the promise
  // is set. The promise itself is shared, so it survives a waiter that wakes and returns while
  // set_value is still finishing. A failed initialisation never reaches set_value, because it ends
  // the program.
  runtime::spawn([&app, database, done] {
    start_database(app, database);
    done->set_value();
  });
  shell::platform::wait_on_main_thread(finished);
}

void run(shell::platform::RunOptions options) {
  shell::AppBuilder builder;

  shell::plugins::PluginCallbacks callbacks;
  callbacks.on_second_instance = window_hooks::on_second_instance;
  callbacks.post_to_main_thread = shell::platform::post_to_main_thread;
  shell::plugins::register_plugins(builder, callbacks);

  // The state's load records must reach the log, so the log plugin starts now.
  if (auto started = shell::plugins::start_log_plugin(); !started) {
    fatal("error while running Quillmark application: " + started.error().chain());
  }
  // What saves killed in an earlier run left behind (preferences, stores) goes first.
  if (auto data = paths::app_data_dir()) files::remove_stale_temp_files(*data);
  // The App exists once run_app has built it; the setup hook binds it before any call.
  auto app = std::make_shared<shell::AppForwarder>();
  Services services;
  services.state = std::make_shared<app_state::AppStateLock>(app_state::load_app_state());
  services.dialogs = app;
  services.opener = app;
  services.exit_program = [app](int code) { app->exit(code); };
  services.stores = shell::store::app_data_stores();
  services.database = db::locate_database();

  builder.on_window_event([state = services.state](shell::App&, shell::Window& window,
                                                   const shell::WindowEvent& event) {
    window_hooks::handle_window_event(*state, window, event);
  });
  shell::Context context = build_context_on_own_thread();
  auto commands = std::make_shared<dispatch::CommandTable>();
  commands::register_all_commands(*commands, services, context);
  builder.invoke_handler = [commands](shell::Invoke invoke) {
    return commands->dispatch(std::move(invoke));
  };
  builder.setup = [app, database = services.database](shell::App& running) {
    app->bind(running);
    setup_app(running, database);
  };
  // The page's built-in shell commands, behind the permission gate.
  auto plugin_router = std::make_shared<shell::plugins::PluginRouter>(
      shell::permissions::access_list(), shell::plugins::builtin_plugin_table());
  builder.plugin_route = [plugin_router](shell::Invoke invoke) {
    shell::permissions::Caller caller{invoke.webview_label, invoke.webview_label,
                                      shell::ipc::is_app_page(invoke.origin_url)};
    plugin_router->route(std::move(invoke), caller);
  };

  shell::platform::run_app(std::move(builder), std::move(context), options);
}

// No return statement is needed, as run never returns.
int bin_main(int argc, char** argv) { run(parse_run_options(argc, argv)); }

}  // namespace quillmark::run
