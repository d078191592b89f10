#include "contracts/file/file_model.h"

#include "common/json/field_table.h"

namespace quillmark::contracts {
namespace {

// The replies' keys: camelCase inside get_knowledge_item_with_file, the field names (the
// second spelling) in get_file.
const json::FieldTable<FileModel>& file_fields() {
  using F = FileModel;
  // Built on the first call and shared afterwards. Where two names are given, the second is the
  // one Spelling::Other selects; id and hash read the same in both forms and need only one.
  static const json::FieldTable<F> table{
      "FileModel",
      {
          json::field<&F::id>("id"),
          json::field<&F::original_name>("originalName", "original_name"),
          json::field<&F::file_path>("filePath", "file_path"),
          json::field<&F::file_type>("fileType", "file_type"),
          json::field<&F::file_size>("fileSize", "file_size"),
          json::field<&F::mime_type>("mimeType", "mime_type"),
          json::field<&F::hash>("hash"),
          json::field<&F::created_at>("createdAt", "created_at"),
          json::field<&F::updated_at>("updatedAt", "updated_at"),
          json::field<&F::sync_status>("syncStatus", "sync_status"),
          json::field<&F::cloud_url>("cloudUrl", "cloud_url"),
      }};
  return table;
}

}  // namespace

std::string write_file_model_snake_case(const FileModel& file) {
  return json::write_struct_text(file_fields(), file, json::Spelling::Other);
}

std::string write_file_model_camel_case(const FileModel& file) {
  return json::write_struct_text(file_fields(), file);
}

// Also reached through the JsonRead specialization in the header, so a request nested in another
// JSON value is read by the same table.
Result<FileUploadRequest> read_file_upload_request(const json::Json& value) {
  using R = FileUploadRequest;
  static const json::FieldTable<R> table{"FileUploadRequest",
                                         {
                                             json::field<&R::file_path>("filePath"),
                                             json::field<&R::original_name>("originalName"),
                                         }};
  return json::read_struct(table, value);
}

}  // namespace quillmark::contracts
