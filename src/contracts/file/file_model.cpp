#include "contracts/file/file_model.h"

#include <array>
#include <string_view>

#include "common/json/compact_writer.h"
#include "common/json/field_table.h"
#include "contracts/debug/debug_text.h"

namespace quillmark::contracts {
namespace {

using Keys = std::array<std::string_view, 11>;

constexpr Keys kSnakeKeys = {"id",         "original_name", "file_path", "file_type",
                             "file_size",  "mime_type",     "hash",      "created_at",
                             "updated_at", "sync_status",   "cloud_url"};
constexpr Keys kCamelKeys = {"id",        "originalName", "filePath", "fileType",
                             "fileSize",  "mimeType",     "hash",     "createdAt",
                             "updatedAt", "syncStatus",   "cloudUrl"};

std::string write_with_keys(const FileModel& file, const Keys& keys) {
  json::CompactWriter out;
  out.begin_object();
  out.key(keys[0]);
  out.string(file.id);
  out.key(keys[1]);
  out.string(file.original_name);
  out.key(keys[2]);
  out.string(file.file_path);
  out.key(keys[3]);
  out.string(file.file_type);
  out.key(keys[4]);
  out.integer(file.file_size);
  out.key(keys[5]);
  out.optional_string(file.mime_type);
  out.key(keys[6]);
  out.string(file.hash);
  out.key(keys[7]);
  out.integer(file.created_at);
  out.key(keys[8]);
  out.integer(file.updated_at);
  out.key(keys[9]);
  out.string(file.sync_status);
  out.key(keys[10]);
  out.optional_string(file.cloud_url);
  out.end_object();
  return std::move(out).text();
}

}  // namespace

std::string write_file_model_snake_case(const FileModel& file) {
  return write_with_keys(file, kSnakeKeys);
}

std::string write_file_model_camel_case(const FileModel& file) {
  return write_with_keys(file, kCamelKeys);
}

std::string debug_text(const FileModel& file) {
  return DebugStruct("FileModel")
      .field("id", file.id)
      .field("original_name", file.original_name)
      .field("file_path", file.file_path)
      .field("file_type", file.file_type)
      .field("file_size", file.file_size)
      .field("mime_type", file.mime_type)
      .field("hash", file.hash)
      .field("created_at", file.created_at)
      .field("updated_at", file.updated_at)
      .field("sync_status", file.sync_status)
      .field("cloud_url", file.cloud_url)
      .multi_line();
}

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
