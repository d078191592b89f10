#pragma once
// A stored file's record (FileModel, the eleven columns of files) and the request body of
// add_file.

#include <cstdint>
#include <optional>
#include <string>

#include "common/json/read.h"

namespace quillmark::contracts {

struct FileModel {
  std::string id;
  std::string original_name;
  std::string file_path;
  std::string file_type;
  std::int64_t file_size = 0;
  std::optional<std::string> mime_type;
  std::string hash;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
  std::string sync_status;
  std::optional<std::string> cloud_url;
};

struct FileUploadRequest {
  std::string file_path;
  std::string original_name;
};

// get_file's form: the field names as keys.
std::string write_file_model_snake_case(const FileModel& file);
// The form inside get_knowledge_item_with_file: camelCase keys.
std::string write_file_model_camel_case(const FileModel& file);

Result<FileUploadRequest> read_file_upload_request(const json::Json& value);

}  // namespace quillmark::contracts

namespace quillmark::json {
template <>
struct JsonRead<contracts::FileUploadRequest> {
  static Result<contracts::FileUploadRequest> read(const Json& value) {
    return contracts::read_file_upload_request(value);
  }
};
}  // namespace quillmark::json
