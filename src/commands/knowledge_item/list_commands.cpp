// get_knowledge_items, get_knowledge_items_count, get_knowledge_items_by_embedding_status.

#include <functional>

#include "commands/arguments.h"
#include "commands/knowledge_item/command_groups.h"
#include "db/repositories/knowledge_items_repository.h"

namespace quillmark::commands::knowledge_item {
namespace {

using contracts::KnowledgeItemFilters;

// Arguments of get_knowledge_items. The three optional members reach the repository as they are,
// so an absent limit or offset is passed on as absent, not replaced by a default here.
struct GetItemsArgs {
  std::string user_id;
  std::optional<std::uint64_t> limit;
  std::optional<std::uint64_t> offset;
  std::optional<KnowledgeItemFilters> filters;
};
// Ties the camel-case argument names that callers send to the members above. A new member has to
// be listed here as well to be filled.
const json::FieldTable<GetItemsArgs> kGetItemsArgs{
    "GetItemsArgs",
    {json::field<&GetItemsArgs::user_id>("userId"), json::field<&GetItemsArgs::limit>("limit"),
     json::field<&GetItemsArgs::offset>("offset"), json::field<&GetItemsArgs::filters>("filters")}};

struct ByEmbeddingStatusArgs {
  std::string user_id;
  std::string status;
};
const json::FieldTable<ByEmbeddingStatusArgs> kByEmbeddingStatusArgs{
    "ByEmbeddingStatusArgs",
    {json::field<&ByEmbeddingStatusArgs::user_id>("userId"),
     json::field<&ByEmbeddingStatusArgs::status>("status")}};

// Opens a repository, fetches the rows, converts them and writes the list. Each step returns early
// on failure with its own context text, so the caller can tell which one failed.
Result<dispatch::Reply> get_knowledge_items(const db::DatabaseLocation& database,
                                            const GetItemsArgs& args) {
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN_CONTEXT(auto rows,
                        repository.find_many(args.user_id, args.limit, args.offset, args.filters),
                        "Failed to find many KnowledgeItems.");
  // The rows are converted as one batch with a single result, so a failed conversion gives an
  // error and not a shortened list. The rows are moved in and must not be used afterwards.
  QM_TRY_ASSIGN_CONTEXT(auto items, contracts::knowledge_items_from_models(std::move(rows)),
                        "Failed to convert KnowledgeItemModels to KnowledgeItems");
  return dispatch::Reply::compact_text(contracts::write_knowledge_item_list(items));
}

Result<dispatch::Reply> get_knowledge_items_count(const db::DatabaseLocation& database,
                                                  const UserArgs& args) {
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN_CONTEXT(auto count, repository.count(args.user_id),
                        "Failed to count knowledge items.");
  // A bare decimal number is already valid JSON, so a count of 42 is answered as 42 with no object
  // around it.
  return dispatch::Reply::compact_text(std::to_string(count));
}

// The status word goes to the repository as received. Conversion and writing are the same as in
// get_knowledge_items, so both commands answer with lists of the same shape.
Result<dispatch::Reply> get_knowledge_items_by_embedding_status(
    const db::DatabaseLocation& database, const ByEmbeddingStatusArgs& args) {
  QM_TRY_ASSIGN(auto repository, open_repository(database));
  QM_TRY_ASSIGN_CONTEXT(auto rows, repository.find_by_embedding_status(args.user_id, args.status),
                        "Failed to find knowledge items by embedding status.");
  QM_TRY_ASSIGN_CONTEXT(auto items, contracts::knowledge_items_from_models(std::move(rows)),
                        "Failed to convert DocumentModels to KnowledgeItems");
  return dispatch::Reply::compact_text(contracts::write_knowledge_item_list(items));
}

}  // namespace

// Each body takes the database first and the decoded arguments second. Binding the first leaves a
// callable on the arguments alone, whose type must match the field table given beside it.
void add_list_commands(dispatch::CommandTable& table, const db::DatabaseLocation& database) {
  table.add("get_knowledge_items", kGetItemsArgs, std::bind_front(get_knowledge_items, database));
  table.add("get_knowledge_items_count", kUserArgs,
            std::bind_front(get_knowledge_items_count, database));
  table.add("get_knowledge_items_by_embedding_status", kByEmbeddingStatusArgs,
            std::bind_front(get_knowledge_items_by_embedding_status, database));
}

}  // namespace quillmark::commands::knowledge_item
