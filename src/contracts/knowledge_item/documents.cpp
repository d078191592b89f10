#include "contracts/knowledge_item/documents.h"

#include "common/digest/sha256.h"
#include "common/json/document_text.h"
#include "contracts/knowledge_item/content_fields.h"

namespace quillmark::contracts {
namespace {

const json::FieldTable<ContentData>& content_fields() {
  static const json::FieldTable<ContentData> table{"ContentData", content_data_fields<>()};
  return table;
}

const json::FieldTable<DocumentMetadata>& metadata_fields() {
  static const json::FieldTable<DocumentMetadata> table{
      "DocumentMetadata",
      {
          json::field<&DocumentMetadata::description>("description"),
          json::field<&DocumentMetadata::tags>("tags"),
          json::field<&DocumentMetadata::project_name>("projectName"),
          json::field<&DocumentMetadata::is_starred>("isStarred"),
      }};
  return table;
}

}  // namespace

// The values are positional and follow the member order of DocumentMetadata. is_starred is set to
// false here, not left empty.
DocumentMetadata default_document_metadata() {
  return DocumentMetadata{std::nullopt, {}, std::nullopt, false};
}

Result<ContentData> read_content_data(std::string_view text) {
  return json::read_struct_text(content_fields(), text);
}

Result<DocumentMetadata> read_document_metadata(std::string_view text) {
  return json::read_struct_text(metadata_fields(), text);
}

std::string write_content_data(const ContentData& content) {
  return json::write_struct_text(content_fields(), content);
}

std::string write_document_metadata(const DocumentMetadata& metadata) {
  return json::write_struct_text(metadata_fields(), metadata);
}

std::string content_hash(std::string_view content_text) {
  return digest::sha256_hex(content_text).substr(0, 32);
}

}  // namespace quillmark::contracts
