#pragma once
// The ten ContentData members as fields, in one list: the content column's own document and
// the create and update requests, which spell them flat among their own members.

#include <vector>

#include "common/json/field_table.h"
#include "contracts/knowledge_item/documents.h"

namespace quillmark::contracts {

// content_data_fields<>() for ContentData itself; content_data_fields<&Request::content_data>()
// for a request that holds one.
template <auto... Nested>
auto content_data_fields() {
  return std::vector{
      json::field<Nested..., &ContentData::content>("content"),
      json::field<Nested..., &ContentData::language>("language"),
      json::field<Nested..., &ContentData::url>("url"),
      json::field<Nested..., &ContentData::format>("format"),
      json::field<Nested..., &ContentData::file_name>("fileName"),
      json::field<Nested..., &ContentData::source_url>("sourceUrl"),
      json::field<Nested..., &ContentData::version>("version"),
      json::field<Nested..., &ContentData::thumbnail>("thumbnail"),
      json::field<Nested..., &ContentData::favicon>("favicon"),
      json::field<Nested..., &ContentData::specification>("specification"),
  };
}

}  // namespace quillmark::contracts
