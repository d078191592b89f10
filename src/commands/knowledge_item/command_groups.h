#pragma once
// The knowledge-item commands, added to the table by group.

#include "common/result.h"
#include "db/connection/database_location.h"
#include "db/repositories/knowledge_items_repository.h"
#include "dispatch/command_table.h"

namespace quillmark::commands::knowledge_item {

inline constexpr const char* kRepositoryOpenFailed =
    "Failed to initialize knowledge item repository";
inline constexpr const char* kConversionFailed =
    "Failed to convert KnowledgeItemModel to KnowledgeItem";

// The command's own repository on `database`; a failed open reads kRepositoryOpenFailed.
inline Result<db::KnowledgeItemsRepository> open_repository(const db::DatabaseLocation& database) {
  return db::KnowledgeItemsRepository::open(database).context(kRepositoryOpenFailed);
}

void add_list_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database);
void add_single_item_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database);
void add_update_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database);

}  // namespace quillmark::commands::knowledge_item
