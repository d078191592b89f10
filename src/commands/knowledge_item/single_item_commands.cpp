// create_knowledge_item, get_knowledge_item, delete_knowledge_item and
// get_knowledge_item_with_file.

#include <functional>

#include "commands/arguments.h"
#include "commands/knowledge_item/command_groups.h"
#include "commands/knowledge_item/model_building.h"
#include "common/json/compact_writer.h"
#include "contracts/support/uuid_v7.h"
#include "db/repositories/knowledge_items_repository.h"
#include "db/utils/time.h"

namespace quillmark::commands::knowledge_item {
namespace {

using contracts::CreateKnowledgeItemRequest;

// Answers null on success: the new item's id is generated here and is not part of the reply.
Result<dispatch::Reply> create_knowledge_item(const db::DatabaseLocation& database,
                                              const RequestArgs<CreateKnowledgeItemRequest>& args) {
  // The row is complete before a connection is opened.
  std::int64_t now = db::now_unix_seconds();
  // One clock reading serves the whole row, so created_at and updated_at start out equal.
  auto model = knowledge_item_model_from_request(args.request, contracts::new_uuid_v7(), now);
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  // The insert is the only write, so a failure here or in opening the repository leaves this
  // command with nothing to undo.
  QM_TRY_CONTEXT(repository.insert(model), "Failed to insert knowledge item into database");
  return dispatch::Reply::null();
}

// Looks the item up by user and id together. No match is a null reply, not an error, so callers
// must tell null from an item.
Result<dispatch::Reply> get_knowledge_item(const db::DatabaseLocation& database,
                                           const UserItemArgs& args) {
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(args.user_id, args.id),
                        "Failed to find knowledge item by id.");
  if (!found) return dispatch::Reply::null();
  // Moves the row out of the optional, which must not be read again after this.
  QM_TRY_ASSIGN_CONTEXT(auto item, contracts::knowledge_item_from_model(std::move(*found)),
                        kConversionFailed);
  return dispatch::Reply::compact_text(contracts::write_knowledge_item(item));
}

// Removes without looking the item up first, so the repository's own result alone decides between
// null and an error.
Result<dispatch::Reply> delete_knowledge_item(const db::DatabaseLocation& database,
                                              const UserItemArgs& args) {
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_CONTEXT(repository.remove(args.user_id, args.id), "Failed to delete knowledge item.");
  return dispatch::Reply::null();
}

// Answers one object holding the item and its stored file, both from a single repository call. A
// missing item makes the whole reply null, while a missing file makes only the "file" value null.
Result<dispatch::Reply> get_knowledge_item_with_file(const db::DatabaseLocation& database,
                                                     const UserItemArgs& args) {
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id_with_file(args.user_id, args.id),
                        "Failed to find knowledge item by id.");
  if (!found) return dispatch::Reply::null();
  QM_TRY_ASSIGN_CONTEXT(auto item, contracts::knowledge_item_from_model(std::move(found->item)),
                        kConversionFailed);
  json::CompactWriter out;
  out.begin_object();
  out.key("knowledgeItem");
  // The item is already JSON text, so it goes in raw; written as a string value it would be
  // quoted.
  out.raw(contracts::write_knowledge_item(item));
  out.key("file");
  if (found->file) {
    // The file's keys are camel case here, unlike the snake-case reply of get_file, so the two
    // writers are not interchangeable.
    out.raw(contracts::write_file_model_camel_case(*found->file));
  } else {
    // The key is written in either case, giving {"knowledgeItem":{...},"file":null} when there is
    // no file.
    out.null();
  }
  out.end_object();
  return dispatch::Reply::compact_text(std::move(out).text());
}

}  // namespace

// Creation decodes a request object; the other three share the user-and-item arguments, so their
// bodies must all accept UserItemArgs.
void add_single_item_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database) {
  table.add("create_knowledge_item", kRequestArgs<CreateKnowledgeItemRequest>,
            std::bind_front(create_knowledge_item, database));
  table.add("get_knowledge_item", kUserItemArgs, std::bind_front(get_knowledge_item, database));
  table.add("delete_knowledge_item", kUserItemArgs,
            std::bind_front(delete_knowledge_item, database));
  table.add("get_knowledge_item_with_file", kUserItemArgs,
            std::bind_front(get_knowledge_item_with_file, database));
}

}  // namespace quillmark::commands::knowledge_item
