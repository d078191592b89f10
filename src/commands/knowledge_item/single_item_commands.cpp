// create_knowledge_item, get_knowledge_item, delete_knowledge_item and
// get_knowledge_item_with_file.

#include "commands/arguments.h"
#include "commands/bind_first.h"
#include "commands/json_text_body.h"
#include "commands/knowledge_item/command_groups.h"
#include "commands/knowledge_item/model_building.h"
#include "contracts/support/uuid_v7.h"
#include "db/repositories/knowledge_items_repository.h"
#include "db/utils/time.h"

namespace quillmark::commands::knowledge_item {
namespace {

using contracts::CreateKnowledgeItemRequest;
using db::KnowledgeItemsRepository;

Result<std::string> create_knowledge_item(const db::DatabaseLocation& database,
                                          const RequestArgs<CreateKnowledgeItemRequest>& args) {
  // The row is complete before a connection is opened.
  std::int64_t now = db::now_unix_seconds();
  auto model = knowledge_item_model_from_request(args.request, contracts::new_uuid_v7(), now);
  QM_TRY_ASSIGN_CONTEXT(auto repository, KnowledgeItemsRepository::open(database),
                        kRepositoryOpenFailed);
  QM_TRY_CONTEXT(repository.insert(model), "Failed to insert knowledge item into database");
  return std::string(kNullReply);
}

Result<std::string> get_knowledge_item(const db::DatabaseLocation& database,
                                       const UserItemArgs& args) {
  QM_TRY_ASSIGN_CONTEXT(auto repository, KnowledgeItemsRepository::open(database),
                        kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(args.user_id, args.id),
                        "Failed to find knowledge item by id.");
  if (!found) return std::string(kNullReply);
  QM_TRY_ASSIGN_CONTEXT(auto item, contracts::knowledge_item_from_model(std::move(*found)),
                        kConversionFailed);
  return contracts::write_knowledge_item(item);
}

Result<std::string> delete_knowledge_item(const db::DatabaseLocation& database,
                                          const UserItemArgs& args) {
  QM_TRY_ASSIGN_CONTEXT(auto repository, KnowledgeItemsRepository::open(database),
                        kRepositoryOpenFailed);
  QM_TRY_CONTEXT(repository.remove(args.user_id, args.id), "Failed to delete knowledge item.");
  return std::string(kNullReply);
}

Result<std::string> get_knowledge_item_with_file(const db::DatabaseLocation& database,
                                                 const UserItemArgs& args) {
  QM_TRY_ASSIGN_CONTEXT(auto repository, KnowledgeItemsRepository::open(database),
                        kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id_with_file(args.user_id, args.id),
                        "Failed to find knowledge item by id.");
  if (!found) return std::string(kNullReply);
  QM_TRY_ASSIGN_CONTEXT(auto item, contracts::knowledge_item_from_model(std::move(found->item)),
                        kConversionFailed);
  const auto& file = found->file;
  return "{\"knowledgeItem\":" + contracts::write_knowledge_item(item) + ",\"file\":" +
         (file ? contracts::write_file_model_camel_case(*file) : std::string(kNullReply)) + "}";
}

}  // namespace

void add_single_item_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database) {
  add_json_text_command(table, "create_knowledge_item", kRequestArgs<CreateKnowledgeItemRequest>,
                        bind_first(database, create_knowledge_item));
  add_json_text_command(table, "get_knowledge_item", kUserItemArgs,
                        bind_first(database, get_knowledge_item));
  add_json_text_command(table, "delete_knowledge_item", kUserItemArgs,
                        bind_first(database, delete_knowledge_item));
  add_json_text_command(table, "get_knowledge_item_with_file", kUserItemArgs,
                        bind_first(database, get_knowledge_item_with_file));
}

}  // namespace quillmark::commands::knowledge_item
