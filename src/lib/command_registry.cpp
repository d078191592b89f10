#include "lib/command_registry.h"

#include "auth/register.h"
#include "commands/api_keys/register.h"
#include "commands/app_state/register.h"
#include "commands/files/register.h"
#include "commands/knowledge_item/register.h"
#include "commands/projects/register.h"
#include "lib/update/register.h"

namespace quillmark::commands {

void register_all_commands(dispatch::CommandTable& table, const run::Services& services) {
  register_update_commands(table);
  register_knowledge_item_commands(table);
  register_projects_commands(table);
  register_files_commands(table);
  register_app_state_commands(table, services.state);
  register_api_keys_commands(table, services.state);
  register_auth_commands(table);
}

}  // namespace quillmark::commands
