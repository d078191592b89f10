#pragma once
// The two JSON documents a knowledge-item row carries as text: ContentData in the content
// column and DocumentMetadata in the metadata column. Their written text is exact to the
// byte, because the content hash is taken over it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace quillmark::contracts {

struct ContentData {
  std::optional<std::string> content;
  std::optional<std::string> language;
  std::optional<std::string> url;
  std::optional<std::string> format;
  std::optional<std::string> file_name;
  std::optional<std::string> source_url;
  std::optional<std::string> version;
  std::optional<std::string> thumbnail;
  std::optional<std::string> favicon;
  std::optional<std::string> specification;
};

struct DocumentMetadata {
  std::optional<std::string> description;
  std::vector<std::string> tags;
  std::optional<std::string> project_name;
  std::optional<bool> is_starred;
};

// What a NULL metadata column stands for.
DocumentMetadata default_document_metadata();

Result<ContentData> read_content_data(std::string_view text);
Result<DocumentMetadata> read_document_metadata(std::string_view text);

std::string write_content_data(const ContentData& content);
std::string write_document_metadata(const DocumentMetadata& metadata);

// The first 32 hexadecimal digits of the SHA-256 of the written content text.
std::string content_hash(std::string_view content_text);

}  // namespace quillmark::contracts
