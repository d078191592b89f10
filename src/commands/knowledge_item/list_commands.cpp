// get_knowledge_items, get_knowledge_items_count, get_knowledge_items_by_embedding_status.

#include "commands/json_text_body.h"
#include "commands/knowledge_item/command_groups.h"
#include "db/repositories/knowledge_items_repository.h"
#include "dispatch/args.h"

namespace quillmark::commands::knowledge_item {
namespace {

using contracts::KnowledgeItemFilters;
using db::KnowledgeItemsRepository;

Result<std::string> get_knowledge_items(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(std::string user_id, dispatch::required_text(invoke, "userId"));
  QM_TRY_ASSIGN(auto limit, dispatch::optional_u64(invoke, "limit"));
  QM_TRY_ASSIGN(auto offset, dispatch::optional_u64(invoke, "offset"));
  QM_TRY_ASSIGN(auto filters, dispatch::optional<KnowledgeItemFilters>(invoke, "filters"));
  QM_TRY_ASSIGN_CONTEXT(auto repository, KnowledgeItemsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto rows, repository.find_many(user_id, limit, offset, filters),
                        "Failed to find many KnowledgeItems.");
  QM_TRY_ASSIGN_CONTEXT(auto items, contracts::knowledge_items_from_models(std::move(rows)),
                        "Failed to convert KnowledgeItemModels to KnowledgeItems");
  return contracts::write_knowledge_item_list(items);
}

Result<std::string> get_knowledge_items_count(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(std::string user_id, dispatch::required_text(invoke, "userId"));
  QM_TRY_ASSIGN_CONTEXT(auto repository, KnowledgeItemsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto count, repository.count(user_id), "Failed to count knowledge items.");
  return std::to_string(count);
}

Result<std::string> get_knowledge_items_by_embedding_status(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(std::string user_id, dispatch::required_text(invoke, "userId"));
  QM_TRY_ASSIGN(std::string status, dispatch::required_text(invoke, "status"));
  QM_TRY_ASSIGN_CONTEXT(auto repository, KnowledgeItemsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto rows, repository.find_by_embedding_status(user_id, status),
                        "Failed to find knowledge items by embedding status.");
  QM_TRY_ASSIGN_CONTEXT(auto items, contracts::knowledge_items_from_models(std::move(rows)),
                        "Failed to convert DocumentModels to KnowledgeItems");
  return contracts::write_knowledge_item_list(items);
}

}  // namespace

void add_list_commands(dispatch::CommandTable& table) {
  table.add("get_knowledge_items", json_text_body(get_knowledge_items));
  table.add("get_knowledge_items_count", json_text_body(get_knowledge_items_count));
  table.add("get_knowledge_items_by_embedding_status",
            json_text_body(get_knowledge_items_by_embedding_status));
}

}  // namespace quillmark::commands::knowledge_item
