#include "contracts/knowledge_item/requests.h"

#include "common/json/field_table.h"
#include "contracts/debug/debug_text.h"

namespace quillmark::contracts {

Result<CreateKnowledgeItemRequest> read_create_knowledge_item_request(const json::Json& value) {
  using R = CreateKnowledgeItemRequest;
  static const json::FieldTable<R> table{
      "CreateKnowledgeItemRequest",
      {
          json::field<&R::user_id>("userId"),
          json::field<&R::project_id>("projectId"),
          json::field<&R::knowledge_item_type>("knowledgeItemType"),
          json::field<&R::title>("title"),
          json::field<&R::description>("description"),
          json::field<&R::tags>("tags"),
          json::field<&R::content>("content"),
          json::field<&R::language>("language"),
          json::field<&R::url>("url"),
          json::field<&R::format>("format"),
          json::field<&R::file_name>("fileName"),
          json::field<&R::source_url>("sourceUrl"),
          json::field<&R::version>("version"),
          json::field<&R::thumbnail>("thumbnail"),
          json::field<&R::favicon>("favicon"),
          json::field<&R::specification>("specification"),
          json::field<&R::file_id>("fileId"),
      }};
  return json::read_struct(table, value);
}

Result<UpdateKnowledgeItemRequest> read_update_knowledge_item_request(const json::Json& value) {
  using R = UpdateKnowledgeItemRequest;
  static const json::FieldTable<R> table{"UpdateKnowledgeItemRequest",
                                         {
                                             json::field<&R::user_id>("userId"),
                                             json::field<&R::id>("id"),
                                             json::field<&R::title>("title"),
                                             json::field<&R::description>("description"),
                                             json::field<&R::tags>("tags"),
                                             json::field<&R::is_starred>("isStarred"),
                                             json::field<&R::content>("content"),
                                             json::field<&R::language>("language"),
                                             json::field<&R::url>("url"),
                                             json::field<&R::format>("format"),
                                             json::field<&R::file_name>("fileName"),
                                             json::field<&R::source_url>("sourceUrl"),
                                             json::field<&R::version>("version"),
                                             json::field<&R::thumbnail>("thumbnail"),
                                             json::field<&R::favicon>("favicon"),
                                             json::field<&R::specification>("specification"),
                                         }};
  return json::read_struct(table, value);
}

Result<KnowledgeItemFilters> read_knowledge_item_filters(const json::Json& value) {
  using R = KnowledgeItemFilters;
  static const json::FieldTable<R> table{
      "KnowledgeItemFilters",
      {
          json::field<&R::knowledge_item_type>("knowledgeItemType"),
          json::field<&R::is_favourite>("isFavourite"),
          json::field<&R::project_id>("projectId"),
          json::field<&R::sort_order>("sortOrder"),
          json::field<&R::filter_type>("filterType"),
          json::field<&R::tags>("tags"),
      }};
  return json::read_struct(table, value);
}

std::string debug_text(const KnowledgeItemFilters& filters) {
  return DebugStruct("KnowledgeItemFilters")
      .field("knowledge_item_type", filters.knowledge_item_type)
      .field("is_favourite", filters.is_favourite)
      .field("project_id", filters.project_id)
      .field("sort_order", filters.sort_order)
      .field("filter_type", filters.filter_type)
      .field("tags", filters.tags)
      .one_line();
}

}  // namespace quillmark::contracts
