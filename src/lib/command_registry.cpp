/*
 * Fills the command table by letting each area add its own commands, handing it only the
 * dependencies it uses. Adding a name again replaces the earlier entry, so two areas must not
 * share a name. Start-up calls this before the dialogs, opener and exit are bound to the App, so
 * registration may store them but not use them.
 */
#include "lib/command_registry.h"

#include "auth/login.h"
#include "auth/register.h"
#include "commands/api_keys/register.h"
#include "commands/app_state/register.h"
#include "commands/files/register.h"
#include "commands/knowledge_item/register.h"
#include "commands/projects/register.h"
#include "lib/update/register.h"
#include "shell/plugins/oauth/callback_service.h"

namespace quillmark::commands {

void register_all_commands(dispatch::CommandTable& table, const run::Services& services,
                           const shell::Context& context) {
  register_update_commands(table, context, services.dialogs, services.exit_program);
  register_knowledge_item_commands(table, services.database);
  register_projects_commands(table, services.database);
  register_files_commands(table, services.database);
  register_app_state_commands(table, services.state);
  register_api_keys_commands(table, services.state);
  // Services carries neither the callback servers nor the timeout, so both are supplied here.
  register_auth_commands(table, {.opener = services.opener,
                                 .callback_servers = shell::oauth::loopback_callback_servers(),
                                 .stores = services.stores,
                                 .callback_timeout = auth::kCallbackTimeout});
}

}  // namespace quillmark::commands
