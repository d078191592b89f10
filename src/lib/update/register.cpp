#include "lib/update/register.h"

#include "lib/update/check_for_updates.h"

namespace quillmark::commands {
namespace {

Result<shell::updater::UpdaterSettings> compiled_in_settings(const shell::Context& context) {
  const auto& plugins = context.config.plugins;
  const auto entry = plugins.find("updater");
  if (entry == plugins.end()) return Error("no updater settings");
  return shell::updater::read_updater_settings(nlohmann::json(*entry));
}

}  // namespace

void register_update_commands(dispatch::CommandTable& table, const shell::Context& context,
                              std::shared_ptr<shell::Dialogs> dialogs,
                              std::function<void(int)> exit_program) {
  table.add(
      "check_for_updates", shell::kNoArgs,
      [settings = compiled_in_settings(context), version = context.package_info.version.text(),
       dialogs = std::move(dialogs),
       exit_program = std::move(exit_program)](const shell::NoArgs&) -> Result<dispatch::Reply> {
        shell::updater::UpdaterOptions options;
        options.current_version = version;
        update::UpdateCheckEnvironment environment{.dialogs = *dialogs,
                                                   .exit_program = exit_program};
        update::run_update_check(settings, std::move(options), environment);
        return dispatch::Reply::null();
      });
}

}  // namespace quillmark::commands
