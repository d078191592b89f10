#include "contracts/knowledge_item/knowledge_item.h"

#include "common/json/field_table.h"
#include "contracts/knowledge_item/documents.h"

namespace quillmark::contracts {
namespace {

// These are the keys of the reply, so renaming one changes what the page receives.
const json::FieldTable<KnowledgeItem>& item_fields() {
  using I = KnowledgeItem;
  static const json::FieldTable<I> table{
      "KnowledgeItem",
      {
          json::field<&I::id>("id"),
          json::field<&I::user_id>("userId"),
          json::field<&I::project_id>("projectId"),
          json::field<&I::project_name>("projectName"),
          json::field<&I::knowledge_item_type>("knowledgeItemType"),
          json::field<&I::title>("title"),
          json::field<&I::description>("description"),
          json::field<&I::tags>("tags"),
          json::field<&I::created_at>("createdAt"),
          json::field<&I::updated_at>("updatedAt"),
          json::field<&I::is_favourite>("isFavourite"),
          json::field<&I::content>("content"),
          json::field<&I::language>("language"),
          json::field<&I::url>("url"),
          json::field<&I::format>("format"),
          json::field<&I::source_url>("sourceUrl"),
          json::field<&I::version>("version"),
          json::field<&I::specification>("specification"),
      }};
  return table;
}

}  // namespace

// Takes the row by value so that its strings can be moved into the item. The checks run in the
// order content, metadata, type, so a row with both broken content and an unknown type reports the
// content error.
Result<KnowledgeItem> knowledge_item_from_model(KnowledgeItemModel model) {
  auto content = read_content_data(model.content);
  if (!content) return std::move(content).error().context("Failed to deserialize content data");
  DocumentMetadata metadata = default_document_metadata();
  // A row without metadata keeps the defaults, but metadata that is present and unreadable fails
  // the row and does not fall back to them.
  if (model.metadata) {
    auto read = read_document_metadata(*model.metadata);
    if (!read) return std::move(read).error().context("Failed to deserialize metadata");
    metadata = std::move(read).value();
  }
  // This error is passed on without added context, since its message already names the offending
  // word.
  QM_TRY_ASSIGN(KnowledgeItemType type,
                knowledge_item_type_from_stored_word(model.knowledge_item_type));
  KnowledgeItem item;
  item.id = std::move(model.id);
  item.user_id = std::move(model.user_id);
  item.project_id = std::move(model.project_id);
  // The project name comes from the metadata document, while project_id comes from the row's
  // column; nothing here checks that they agree.
  item.project_name = std::move(metadata.project_name);
  item.knowledge_item_type = type;
  item.title = std::move(model.title);
  item.description = std::move(metadata.description);
  item.tags = std::move(metadata.tags);
  item.created_at = model.created_at;
  item.updated_at = model.updated_at;
  // Taken from the row's column. The is_starred member of the metadata document is parsed but not
  // used for it.
  item.is_favourite = model.is_favourite;
  // Seven of the ten content members are carried over; file_name, thumbnail and favicon are read
  // but have no place in the item.
  item.content = std::move(content->content);
  item.language = std::move(content->language);
  item.url = std::move(content->url);
  item.format = std::move(content->format);
  item.source_url = std::move(content->source_url);
  item.version = std::move(content->version);
  item.specification = std::move(content->specification);
  return item;
}

// Items converted before a failing row are discarded with the local vector. No rows give an empty
// list, not an error.
Result<std::vector<KnowledgeItem>> knowledge_items_from_models(
    std::vector<KnowledgeItemModel> models) {
  std::vector<KnowledgeItem> items;
  items.reserve(models.size());
  for (auto& model : models) {
    QM_TRY_ASSIGN(KnowledgeItem item, knowledge_item_from_model(std::move(model)));
    items.push_back(std::move(item));
  }
  return items;
}

std::string write_knowledge_item(const KnowledgeItem& item) {
  return json::write_struct_text(item_fields(), item);
}

std::string write_knowledge_item_list(const std::vector<KnowledgeItem>& items) {
  return json::write_struct_list_text(item_fields(), items);
}

}  // namespace quillmark::contracts
