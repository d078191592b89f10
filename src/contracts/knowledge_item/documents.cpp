#include "contracts/knowledge_item/documents.h"

#include "common/json/compact_writer.h"
#include "common/json/document_text.h"
#include "contracts/support/sha256.h"

namespace quillmark::contracts {
namespace {

const json::FieldTable<ContentData>& content_fields() {
  static const json::FieldTable<ContentData> table{
      "ContentData",
      {
          json::field<&ContentData::content>("content"),
          json::field<&ContentData::language>("language"),
          json::field<&ContentData::url>("url"),
          json::field<&ContentData::format>("format"),
          json::field<&ContentData::file_name>("fileName"),
          json::field<&ContentData::source_url>("sourceUrl"),
          json::field<&ContentData::version>("version"),
          json::field<&ContentData::thumbnail>("thumbnail"),
          json::field<&ContentData::favicon>("favicon"),
          json::field<&ContentData::specification>("specification"),
      }};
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
  json::CompactWriter out;
  out.begin_object();
  out.key("content");
  out.optional_string(content.content);
  out.key("language");
  out.optional_string(content.language);
  out.key("url");
  out.optional_string(content.url);
  out.key("format");
  out.optional_string(content.format);
  out.key("fileName");
  out.optional_string(content.file_name);
  out.key("sourceUrl");
  out.optional_string(content.source_url);
  out.key("version");
  out.optional_string(content.version);
  out.key("thumbnail");
  out.optional_string(content.thumbnail);
  out.key("favicon");
  out.optional_string(content.favicon);
  out.key("specification");
  out.optional_string(content.specification);
  out.end_object();
  return std::move(out).text();
}

std::string write_document_metadata(const DocumentMetadata& metadata) {
  json::CompactWriter out;
  out.begin_object();
  out.key("description");
  out.optional_string(metadata.description);
  out.key("tags");
  out.string_list(metadata.tags);
  out.key("projectName");
  out.optional_string(metadata.project_name);
  out.key("isStarred");
  out.optional_boolean(metadata.is_starred);
  out.end_object();
  return std::move(out).text();
}

std::string content_hash(std::string_view content_text) {
  return sha256_hex(content_text).substr(0, 32);
}

}  // namespace quillmark::contracts
