/*
 * Adds the knowledge-item commands by calling the three group functions in turn, giving each the
 * same table and database location.
 */
#include "commands/knowledge_item/register.h"

#include "commands/knowledge_item/command_groups.h"

namespace quillmark::commands {

void register_knowledge_item_commands(dispatch::CommandTable& table,
                                      const db::DatabaseLocation& database) {
  knowledge_item::add_list_commands(table, database);
  knowledge_item::add_single_item_commands(table, database);
  knowledge_item::add_update_commands(table, database);
}

}  // namespace quillmark::commands
