#include "contracts/knowledge_item/knowledge_item.h"

#include "common/json/compact_writer.h"
#include "contracts/debug/debug_text.h"
#include "contracts/knowledge_item/documents.h"

namespace quillmark::contracts {
namespace {

void write_item(json::CompactWriter& out, const KnowledgeItem& item) {
  out.begin_object();
  out.key("id");
  out.string(item.id);
  out.key("userId");
  out.string(item.user_id);
  out.key("projectId");
  out.optional_string(item.project_id);
  out.key("projectName");
  out.optional_string(item.project_name);
  out.key("knowledgeItemType");
  out.string(knowledge_item_type_stored_word(item.knowledge_item_type));
  out.key("title");
  out.string(item.title);
  out.key("description");
  out.optional_string(item.description);
  out.key("tags");
  out.string_list(item.tags);
  out.key("createdAt");
  out.integer(item.created_at);
  out.key("updatedAt");
  out.integer(item.updated_at);
  out.key("isFavourite");
  out.boolean(item.is_favourite);
  out.key("content");
  out.optional_string(item.content);
  out.key("language");
  out.optional_string(item.language);
  out.key("url");
  out.optional_string(item.url);
  out.key("format");
  out.optional_string(item.format);
  out.key("sourceUrl");
  out.optional_string(item.source_url);
  out.key("version");
  out.optional_string(item.version);
  out.key("specification");
  out.optional_string(item.specification);
  out.end_object();
}

}  // namespace

Result<KnowledgeItem> knowledge_item_from_model(KnowledgeItemModel model) {
  auto content = read_content_data(model.content);
  if (!content) return std::move(content).error().context("Failed to deserialize content data");
  DocumentMetadata metadata = default_document_metadata();
  if (model.metadata) {
    auto read = read_document_metadata(*model.metadata);
    if (!read) return std::move(read).error().context("Failed to deserialize metadata");
    metadata = std::move(read).value();
  }
  QM_TRY_ASSIGN(KnowledgeItemType type,
                knowledge_item_type_from_stored_word(model.knowledge_item_type));
  KnowledgeItem item;
  item.id = std::move(model.id);
  item.user_id = std::move(model.user_id);
  item.project_id = std::move(model.project_id);
  item.project_name = std::move(metadata.project_name);
  item.knowledge_item_type = type;
  item.title = std::move(model.title);
  item.description = std::move(metadata.description);
  item.tags = std::move(metadata.tags);
  item.created_at = model.created_at;
  item.updated_at = model.updated_at;
  item.is_favourite = model.is_favourite;
  item.content = std::move(content->content);
  item.language = std::move(content->language);
  item.url = std::move(content->url);
  item.format = std::move(content->format);
  item.source_url = std::move(content->source_url);
  item.version = std::move(content->version);
  item.specification = std::move(content->specification);
  return item;
}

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
  json::CompactWriter out;
  write_item(out, item);
  return std::move(out).text();
}

std::string write_knowledge_item_list(const std::vector<KnowledgeItem>& items) {
  json::CompactWriter out;
  out.begin_array();
  for (const auto& item : items) write_item(out, item);
  out.end_array();
  return std::move(out).text();
}

std::string debug_text(const KnowledgeItemModel& model) {
  return DebugStruct("KnowledgeItemModel")
      .field("id", model.id)
      .field("user_id", model.user_id)
      .field("title", model.title)
      .field("content", model.content)
      .field("content_hash", model.content_hash)
      .field("knowledge_item_type", model.knowledge_item_type)
      .field("content_format", model.content_format)
      .field("source", model.source)
      .field("source_type", model.source_type)
      .field("metadata", model.metadata)
      .field("is_favourite", model.is_favourite)
      .field("created_at", model.created_at)
      .field("updated_at", model.updated_at)
      .field("embedding_status", model.embedding_status)
      .field("file_id", model.file_id)
      .field("project_id", model.project_id)
      .multi_line();
}

}  // namespace quillmark::contracts
