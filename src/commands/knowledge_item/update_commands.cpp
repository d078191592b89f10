// update_knowledge_item and toggle_knowledge_item_as_favourite. Both find the item by id
// and user first; the UPDATE then names the row by its id.

#include <functional>

#include "commands/arguments.h"
#include "commands/knowledge_item/command_groups.h"
#include "commands/knowledge_item/model_building.h"
#include "db/repositories/knowledge_items_repository.h"

namespace quillmark::commands::knowledge_item {
namespace {

using contracts::KnowledgeItemModel;
using contracts::UpdateKnowledgeItemRequest;
using db::KnowledgeItemsRepository;

// The user's item, or the command's failure text.
Result<KnowledgeItemModel> find_users_item(KnowledgeItemsRepository& repository,
                                           const std::string& user_id, const std::string& id) {
  // The user id goes first in this call and the item id second.
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(user_id, id),
                        "Failed to find knowledge item by id.");
  // A missing item becomes an error here, so both commands below stop before they write anything.
  if (!found) return Error("knowledge item not found");
  return std::move(*found);
}

// Finds the item, merges the request into it in memory, stores it and answers with the merged
// item. The reply is built from the same model that was stored, not from a second read.
Result<dispatch::Reply> update_knowledge_item(const db::DatabaseLocation& database,
                                              const RequestArgs<UpdateKnowledgeItemRequest>& args) {
  const UpdateKnowledgeItemRequest& request = args.request;
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN(KnowledgeItemModel model, find_users_item(repository, request.user_id, request.id));
  // A failed merge returns before the update, so the stored row stays as it was.
  QM_TRY_CONTEXT(apply_knowledge_item_update(model, request),
                 "Failed to apply updates to knowledge item.");
  QM_TRY_CONTEXT(repository.update(model), "Failed to update knowledge item.");
  // Conversion comes after the update because it consumes the model. An error from it is therefore
  // returned with the new row already stored.
  QM_TRY_ASSIGN_CONTEXT(auto item, contracts::knowledge_item_from_model(std::move(model)),
                        kConversionFailed);
  return dispatch::Reply::compact_text(contracts::write_knowledge_item(item));
}

// Flips the stored flag instead of taking a wanted value, so calling it twice brings the item back
// to where it began. The reply does not tell the new state; a caller has to read the item to learn
// it.
Result<dispatch::Reply> toggle_knowledge_item_as_favourite(const db::DatabaseLocation& database,
                                                           const UserItemArgs& args) {
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN(KnowledgeItemModel model, find_users_item(repository, args.user_id, args.id));
  model.is_favourite = !model.is_favourite;
  // The whole model is handed over, with only the flag changed since it was read.
  QM_TRY_CONTEXT(repository.update(model), "Failed to update knowledge item.");
  return dispatch::Reply::null();
}

}  // namespace

// The update decodes a request object that carries its own user and item ids; the toggle takes
// them as plain arguments.
void add_update_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database) {
  table.add("update_knowledge_item", kRequestArgs<UpdateKnowledgeItemRequest>,
            std::bind_front(update_knowledge_item, database));
  table.add("toggle_knowledge_item_as_favourite", kUserItemArgs,
            std::bind_front(toggle_knowledge_item_as_favourite, database));
}

}  // namespace quillmark::commands::knowledge_item
