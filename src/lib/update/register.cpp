#include "lib/update/register.h"

#include "lib/update/check_for_updates.h"
#include "shell/app.h"
#include "shell/context/context.h"

namespace quillmark::commands {
namespace {

Result<shell::updater::UpdaterSettings> compiled_in_settings(const shell::Context& context) {
  const auto& plugins = context.config.plugins;
  const auto entry = plugins.find("updater");
  if (entry == plugins.end()) return Error("no updater settings");
  return shell::updater::read_updater_settings(nlohmann::json(*entry));
}

Result<dispatch::Json> check_for_updates(const shell::Invoke& invoke) {
  if (!invoke.app) return dispatch::Json(nullptr);
  shell::App& app = *invoke.app;
  shell::updater::UpdaterOptions options;
  options.current_version = app.context().package_info.version.text();
  update::UpdateCheckEnvironment environment{.dialogs = app.dialogs(),
                                             .exit_program = [&app](int code) { app.exit(code); }};
  update::run_update_check(compiled_in_settings(app.context()), std::move(options), environment);
  return dispatch::Json(nullptr);
}

}  // namespace

void register_update_commands(dispatch::CommandTable& table) {
  table.add("check_for_updates", check_for_updates);
}

}  // namespace quillmark::commands
