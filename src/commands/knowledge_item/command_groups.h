#pragma once
// The knowledge-item commands, added to the table by group.

#include "db/connection/database_location.h"
#include "dispatch/command_table.h"

namespace quillmark::commands::knowledge_item {

inline constexpr const char* kRepositoryOpenFailed =
    "Failed to initialize knowledge item repository";
inline constexpr const char* kConversionFailed =
    "Failed to convert KnowledgeItemModel to KnowledgeItem";

void add_list_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database);
void add_single_item_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database);
void add_update_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database);

}  // namespace quillmark::commands::knowledge_item
