#include "commands/knowledge_item/model_building.h"

#include "contracts/knowledge_item/documents.h"

namespace quillmark::commands {

using contracts::ContentData;
using contracts::DocumentMetadata;
using contracts::KnowledgeItemModel;
using contracts::KnowledgeItemType;

KnowledgeItemModel knowledge_item_model_from_request(
    const contracts::CreateKnowledgeItemRequest& request, std::string id, std::int64_t now) {
  KnowledgeItemModel model;
  switch (request.knowledge_item_type) {
    case KnowledgeItemType::CodeSnippet:
      model.content_format = request.language;
      break;
    case KnowledgeItemType::Documentation:
    case KnowledgeItemType::Note:
      model.content_format = request.format;
      break;
    default:
      break;
  }
  model.source = request.source_url;
  if (!model.source && request.knowledge_item_type == KnowledgeItemType::Link) {
    model.source = request.url;
  }
  ContentData content{request.content,   request.language,     request.url,     request.format,
                      request.file_name, request.source_url,   request.version, request.thumbnail,
                      request.favicon,   request.specification};
  model.content = contracts::write_content_data(content);
  model.content_hash = contracts::content_hash(model.content);
  model.metadata = contracts::write_document_metadata(
      DocumentMetadata{request.description, request.tags, std::nullopt, false});
  model.knowledge_item_type =
      std::string(contracts::knowledge_item_type_stored_word(request.knowledge_item_type));
  model.id = std::move(id);
  model.user_id = request.user_id;
  model.title = request.title;
  model.source_type = "user";
  model.is_favourite = false;
  model.created_at = now;
  model.updated_at = now;
  model.embedding_status = "pending";
  model.file_id = request.file_id;
  model.project_id = request.project_id;
  return model;
}

Status apply_knowledge_item_update(KnowledgeItemModel& model,
                                   const contracts::UpdateKnowledgeItemRequest& request) {
  auto content_read = contracts::read_content_data(model.content);
  if (!content_read) {
    return std::move(content_read).error().context("Failed to parse existing content");
  }
  ContentData content = std::move(content_read).value();
  DocumentMetadata metadata = contracts::default_document_metadata();
  if (model.metadata) {
    auto metadata_read = contracts::read_document_metadata(*model.metadata);
    if (!metadata_read) {
      return std::move(metadata_read).error().context("Failed to parse existing metadata");
    }
    metadata = std::move(metadata_read).value();
  }
  KnowledgeItemModel changed = model;
  const std::string& kind = changed.knowledge_item_type;
  if (request.title) changed.title = *request.title;
  if (request.description) metadata.description = request.description;
  if (request.tags) metadata.tags = *request.tags;
  if (request.is_starred) metadata.is_starred = request.is_starred;
  if (request.content) content.content = request.content;
  if (request.language) {
    content.language = request.language;
    changed.content_format = request.language;
  }
  if (request.url) {
    content.url = request.url;
    if (kind == "link") changed.source = request.url;
  }
  if (request.format) {
    content.format = request.format;
    if (kind == "note" || kind == "documentation") changed.content_format = request.format;
  }
  if (request.file_name) content.file_name = request.file_name;
  if (request.source_url) {
    content.source_url = request.source_url;
    changed.source = request.source_url;
  }
  if (request.version) content.version = request.version;
  if (request.thumbnail) content.thumbnail = request.thumbnail;
  if (request.favicon) content.favicon = request.favicon;
  if (request.specification) content.specification = request.specification;
  changed.content = contracts::write_content_data(content);
  changed.content_hash = contracts::content_hash(changed.content);
  changed.metadata = contracts::write_document_metadata(metadata);
  model = std::move(changed);
  return {};
}

}  // namespace quillmark::commands
