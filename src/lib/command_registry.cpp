#include "lib/command_registry.h"

// Each area registers its own commands. Areas still being built are left out until their
// register header exists.
#if __has_include("lib/update/register.h")
#include "lib/update/register.h"
#define QM_HAS_UPDATE 1
#endif
#if __has_include("commands/knowledge_item/register.h")
#include "commands/knowledge_item/register.h"
#define QM_HAS_KNOWLEDGE_ITEM 1
#endif
#if __has_include("commands/projects/register.h")
#include "commands/projects/register.h"
#define QM_HAS_PROJECTS 1
#endif
#if __has_include("commands/files/register.h")
#include "commands/files/register.h"
#define QM_HAS_FILES 1
#endif
#if __has_include("commands/app_state/register.h")
#include "commands/app_state/register.h"
#define QM_HAS_APP_STATE 1
#endif
#if __has_include("commands/api_keys/register.h")
#include "commands/api_keys/register.h"
#define QM_HAS_API_KEYS 1
#endif
#if __has_include("auth/register.h")
#include "auth/register.h"
#define QM_HAS_AUTH 1
#endif

namespace quillmark::commands {

void register_all_commands(dispatch::CommandTable& table) {
#ifdef QM_HAS_UPDATE
  register_update_commands(table);
#endif
#ifdef QM_HAS_KNOWLEDGE_ITEM
  register_knowledge_item_commands(table);
#endif
#ifdef QM_HAS_PROJECTS
  register_projects_commands(table);
#endif
#ifdef QM_HAS_FILES
  register_files_commands(table);
#endif
#ifdef QM_HAS_APP_STATE
  register_app_state_commands(table);
#endif
#ifdef QM_HAS_API_KEYS
  register_api_keys_commands(table);
#endif
#ifdef QM_HAS_AUTH
  register_auth_commands(table);
#endif
  (void)table;
}

}  // namespace quillmark::commands
