#include "commands/knowledge_item/register.h"

#include "commands/knowledge_item/command_groups.h"

namespace quillmark::commands {

void register_knowledge_item_commands(dispatch::CommandTable& table) {
  knowledge_item::add_list_commands(table);
  knowledge_item::add_single_item_commands(table);
  knowledge_item::add_update_commands(table);
}

}  // namespace quillmark::commands
