#pragma once
// The structured IPC arguments of the knowledge-item commands. Each reads as an object by
// its camelCase keys or as an array of every member in declaration order; a ContentData
// member stands for its ten members, spelled flat in its place.

#include <optional>
#include <string>
#include <vector>

#include "common/json/read.h"
#include "contracts/knowledge_item/documents.h"
#include "contracts/knowledge_item/knowledge_item_type.h"

namespace quillmark::contracts {

struct CreateKnowledgeItemRequest {
  std::string user_id;
  std::optional<std::string> project_id;
  KnowledgeItemType knowledge_item_type = KnowledgeItemType::Note;
  std::string title;
  std::optional<std::string> description;
  std::vector<std::string> tags;
  ContentData content_data;
  std::optional<std::string> file_id;
};

struct UpdateKnowledgeItemRequest {
  std::string user_id;
  std::string id;
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::vector<std::string>> tags;
  std::optional<bool> is_starred;
  ContentData content_data;
};

struct KnowledgeItemFilters {
  std::optional<std::string> knowledge_item_type;  // compared with the stored word as is
  std::optional<bool> is_favourite;
  std::optional<std::string> project_id;
  std::optional<std::string> sort_order;
  std::optional<std::string> filter_type;
  std::optional<std::vector<std::string>> tags;
};

Result<CreateKnowledgeItemRequest> read_create_knowledge_item_request(const json::Json& value);
Result<UpdateKnowledgeItemRequest> read_update_knowledge_item_request(const json::Json& value);
Result<KnowledgeItemFilters> read_knowledge_item_filters(const json::Json& value);

// "KnowledgeItemFilters { knowledge_item_type: None, ... }" on one line.
std::string debug_text(const KnowledgeItemFilters& filters);

}  // namespace quillmark::contracts

namespace quillmark::json {
template <>
struct JsonRead<contracts::CreateKnowledgeItemRequest> {
  static Result<contracts::CreateKnowledgeItemRequest> read(const Json& value) {
    return contracts::read_create_knowledge_item_request(value);
  }
};
template <>
struct JsonRead<contracts::UpdateKnowledgeItemRequest> {
  static Result<contracts::UpdateKnowledgeItemRequest> read(const Json& value) {
    return contracts::read_update_knowledge_item_request(value);
  }
};
template <>
struct JsonRead<contracts::KnowledgeItemFilters> {
  static Result<contracts::KnowledgeItemFilters> read(const Json& value) {
    return contracts::read_knowledge_item_filters(value);
  }
};
}  // namespace quillmark::json
