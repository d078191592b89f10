/*
 * Turns the JSON arguments of the knowledge-item commands into structs, and the filters back into
 * text for the log. Each reader passes a static field table, which pairs struct members with their
 * JSON keys, to json::read_struct. A table is built on the first call and reused by later ones.
 */
#include "contracts/knowledge_item/requests.h"

#include "common/json/field_table.h"
#include "contracts/knowledge_item/content_fields.h"

namespace quillmark::contracts {

Result<CreateKnowledgeItemRequest> read_create_knowledge_item_request(const json::Json& value) {
  using R = CreateKnowledgeItemRequest;
  // The order of entries matters, because the array form is read by position: six members, then
  // the ten of ContentData, then fileId as the seventeenth. Moving an entry changes what such an
  // array means.
  static const json::FieldTable<R> table{
      "CreateKnowledgeItemRequest",
      json::joined_fields<R>({
          {
              json::field<&R::user_id>("userId"),
              json::field<&R::project_id>("projectId"),
              json::field<&R::knowledge_item_type>("knowledgeItemType"),
              json::field<&R::title>("title"),
              json::field<&R::description>("description"),
              json::field<&R::tags>("tags"),
          },
          content_data_fields<&R::content_data>(),
          {json::field<&R::file_id>("fileId")},
      })};
  return json::read_struct(table, value);
}

Result<UpdateKnowledgeItemRequest> read_update_knowledge_item_request(const json::Json& value) {
  using R = UpdateKnowledgeItemRequest;
  // Here isStarred is sixth and the ten content members close the array form, sixteen in all.
  // Project, type and file have no entry, so an update cannot carry them.
  static const json::FieldTable<R> table{"UpdateKnowledgeItemRequest",
                                         json::joined_fields<R>({
                                             {
                                                 json::field<&R::user_id>("userId"),
                                                 json::field<&R::id>("id"),
                                                 json::field<&R::title>("title"),
                                                 json::field<&R::description>("description"),
                                                 json::field<&R::tags>("tags"),
                                                 json::field<&R::is_starred>("isStarred"),
                                             },
                                             content_data_fields<&R::content_data>(),
                                         })};
  return json::read_struct(table, value);
}

namespace {

// Requests spell the members in camelCase, the log in snake_case.
const json::FieldTable<KnowledgeItemFilters>& filter_fields() {
  using R = KnowledgeItemFilters;
  // One table serves reading and logging, so a new filter added here reaches both. The tags entry
  // needs a single name because both spellings agree.
  static const json::FieldTable<R> table{
      "KnowledgeItemFilters",
      {
          json::field<&R::knowledge_item_type>("knowledgeItemType", "knowledge_item_type"),
          json::field<&R::is_favourite>("isFavourite", "is_favourite"),
          json::field<&R::project_id>("projectId", "project_id"),
          json::field<&R::sort_order>("sortOrder", "sort_order"),
          json::field<&R::filter_type>("filterType", "filter_type"),
          json::field<&R::tags>("tags"),
      }};
  return table;
}

}  // namespace

Result<KnowledgeItemFilters> read_knowledge_item_filters(const json::Json& value) {
  return json::read_struct(filter_fields(), value);
}

std::string debug_text(const KnowledgeItemFilters& filters) {
  // Spelling::Other picks the second name of an entry, so isFavourite is logged as is_favourite.
  return json::debug_struct(filter_fields(), filters, json::Spelling::Other).one_line();
}

}  // namespace quillmark::contracts
