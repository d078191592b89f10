#pragma once
// The nine knowledge-item commands: the list, the count, the list by embedding status,
// create, get, delete, update, the favourite toggle and the item with its stored file.

#include "db/connection/database_location.h"
#include "dispatch/command_table.h"

namespace quillmark::commands {

// The bodies open their repositories on `database`.
void register_knowledge_item_commands(dispatch::CommandTable& table,
                                      const db::DatabaseLocation& database);

}  // namespace quillmark::commands
