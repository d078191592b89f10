/*
 * Turns create requests into new rows and merges update requests into stored ones. Content and
 * metadata are held in a row as written text, so an update reads both back, overlays the sent
 * fields and writes them again. Both paths take the hash from the content text just written, which
 * keeps the two in step. An update does its work on a copy and replaces the caller's row only at
 * the end.
 */
#include "commands/knowledge_item/model_building.h"

#include "contracts/knowledge_item/documents.h"

namespace quillmark::commands {

using contracts::ContentData;
using contracts::DocumentMetadata;
using contracts::KnowledgeItemModel;
using contracts::KnowledgeItemType;

namespace {

// An update replaces each of these that it sends and keeps the others.
constexpr std::optional<std::string> ContentData::*kContentMembers[] = {
    &ContentData::content,       &ContentData::language,  &ContentData::url,
    &ContentData::format,        &ContentData::file_name, &ContentData::source_url,
    &ContentData::version,       &ContentData::thumbnail, &ContentData::favicon,
    &ContentData::specification,
};

}  // namespace

KnowledgeItemModel knowledge_item_model_from_request(
    const contracts::CreateKnowledgeItemRequest& request, std::string id, std::int64_t now) {
  KnowledgeItemModel model;
  const ContentData& content = request.content_data;
  // The format column comes from a different content field for each type: the language for a
  // snippet, the format for documentation and notes. Other types leave it at its default.
  switch (request.knowledge_item_type) {
    case KnowledgeItemType::CodeSnippet:
      model.content_format = content.language;
      break;
    case KnowledgeItemType::Documentation:
    case KnowledgeItemType::Note:
      model.content_format = content.format;
      break;
    default:
      break;
  }
  model.source = content.source_url;
  // An explicit source_url wins. Only a link falls back to its own url, so a link sent with just a
  // url gets that url as its source.
  if (!model.source && request.knowledge_item_type == KnowledgeItemType::Link) {
    model.source = content.url;
  }
  model.content = contracts::write_content_data(content);
  // The hash must be taken after the content is written, because it covers the stored text and not
  // the request's fields.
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
  // Both stored texts are read before anything is changed, so a failed read returns with the
  // caller's row untouched.
  auto content_read = contracts::read_content_data(model.content);
  if (!content_read) {
    return std::move(content_read).error().context("Failed to parse existing content");
  }
  ContentData content = std::move(content_read).value();
  // A row without metadata starts from the defaults, so the fields sent below still have something
  // to be merged into.
  DocumentMetadata metadata = contracts::default_document_metadata();
  if (model.metadata) {
    auto metadata_read = contracts::read_document_metadata(*model.metadata);
    if (!metadata_read) {
      return std::move(metadata_read).error().context("Failed to parse existing metadata");
    }
    metadata = std::move(metadata_read).value();
  }
  KnowledgeItemModel changed = model;
  // A reference into the copy. It stays right because no step below changes the item's type.
  const std::string& kind = changed.knowledge_item_type;
  if (request.title) changed.title = *request.title;
  if (request.description) metadata.description = request.description;
  if (request.tags) metadata.tags = *request.tags;
  if (request.is_starred) metadata.is_starred = request.is_starred;
  const ContentData& sent = request.content_data;
  // A sent field replaces the stored one and an absent field keeps it. Sending only content, for
  // example, leaves the stored language and url alone; an update cannot turn a field back to
  // absent.
  for (auto member : kContentMembers) {
    if (sent.*member) content.*member = sent.*member;
  }
  if (sent.language) changed.content_format = sent.language;
  if (sent.url && kind == "link") changed.source = sent.url;
  // This comes after the language step, so a note sent with both ends up with the format.
  if (sent.format && (kind == "note" || kind == "documentation")) {
    changed.content_format = sent.format;
  }
  // Placed after the link's url so that source_url wins when both are sent, as it does on
  // creation.
  if (sent.source_url) changed.source = sent.source_url;
  changed.content = contracts::write_content_data(content);
  changed.content_hash = contracts::content_hash(changed.content);
  changed.metadata = contracts::write_document_metadata(metadata);
  model = std::move(changed);
  return {};
}

}  // namespace quillmark::commands
