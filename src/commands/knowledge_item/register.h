#pragma once
// The ten knowledge-item commands: lists and count, create, get, delete, update, the
// favourite toggle and the item with its stored file.

#include "dispatch/command_table.h"

namespace quillmark::commands {

void register_knowledge_item_commands(dispatch::CommandTable& table);

}  // namespace quillmark::commands
