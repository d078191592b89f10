// update_knowledge_item and toggle_knowledge_item_as_favourite. Both find the item by id
// and user first; the UPDATE then names the row by its id. The lookup and the UPDATE are
// one transaction.

#include <functional>

#include "commands/arguments.h"
#include "commands/knowledge_item/command_groups.h"
#include "commands/knowledge_item/model_building.h"
#include "db/repositories/knowledge_items_repository.h"

namespace quillmark::commands::knowledge_item {
namespace {

using contracts::KnowledgeItemModel;
using contracts::UpdateKnowledgeItemRequest;

// Finds the user's item, lets `change` alter it and writes it back, in one immediate
// transaction: two calls changing one item run one after the other, and the second starts
// from what the first stored.
Result<KnowledgeItemModel> change_users_item(
    const db::DatabaseLocation& database, const std::string& user_id, const std::string& id,
    const std::function<Status(KnowledgeItemModel&)>& change) {
  constexpr const char* kLookupFailed = "Failed to find knowledge item by id.";
  constexpr const char* kUpdateFailed = "Failed to update knowledge item.";
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN_CONTEXT(auto transaction, repository.begin_immediate(), kLookupFailed);
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(user_id, id), kLookupFailed);
  if (!found) return Error("knowledge item not found");
  KnowledgeItemModel model = std::move(*found);
  QM_TRY(change(model));
  QM_TRY_CONTEXT(repository.update(model), kUpdateFailed);
  QM_TRY_CONTEXT(transaction.commit(), kUpdateFailed);
  return model;
}

Result<dispatch::Reply> update_knowledge_item(const db::DatabaseLocation& database,
                                              const RequestArgs<UpdateKnowledgeItemRequest>& args) {
  const UpdateKnowledgeItemRequest& request = args.request;
  QM_TRY_ASSIGN(
      KnowledgeItemModel model,
      change_users_item(database, request.user_id, request.id, [&](KnowledgeItemModel& stored) {
        return apply_knowledge_item_update(stored, request)
            .context("Failed to apply updates to knowledge item.");
      }));
  QM_TRY_ASSIGN_CONTEXT(auto item, contracts::knowledge_item_from_model(std::move(model)),
                        kConversionFailed);
  return dispatch::Reply::compact_text(contracts::write_knowledge_item(item));
}

Result<dispatch::Reply> toggle_knowledge_item_as_favourite(const db::DatabaseLocation& database,
                                                           const UserItemArgs& args) {
  QM_TRY(change_users_item(database, args.user_id, args.id, [](KnowledgeItemModel& stored) {
    stored.is_favourite = !stored.is_favourite;
    return ok_status();
  }));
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
