#pragma once
// A knowledge item as stored (KnowledgeItemModel, one row of knowledge_items without its
// unused tags column; its columns are db/repositories/knowledge_items_repository's table)
// and as the page receives it (KnowledgeItem, 18 camelCase members).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "contracts/knowledge_item/knowledge_item_type.h"

namespace quillmark::contracts {

struct KnowledgeItemModel {
  std::string id;
  std::string user_id;
  std::string title;
  std::string content;  // ContentData as JSON text
  std::string content_hash;
  std::string knowledge_item_type;  // the stored kind word
  std::optional<std::string> content_format;
  std::optional<std::string> source;
  std::optional<std::string> source_type;
  std::optional<std::string> metadata;  // DocumentMetadata as JSON text
  bool is_favourite = false;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
  std::string embedding_status;
  std::optional<std::string> file_id;
  std::optional<std::string> project_id;
};

struct KnowledgeItem {
  std::string id;
  std::string user_id;
  std::optional<std::string> project_id;
  std::optional<std::string> project_name;
  KnowledgeItemType knowledge_item_type = KnowledgeItemType::Note;
  std::string title;
  std::optional<std::string> description;
  std::vector<std::string> tags;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
  bool is_favourite = false;
  std::optional<std::string> content;
  std::optional<std::string> language;
  std::optional<std::string> url;
  std::optional<std::string> format;
  std::optional<std::string> source_url;
  std::optional<std::string> version;
  std::optional<std::string> specification;
};

// Fails with "Failed to deserialize content data" / "Failed to deserialize metadata"
// (caused by the reader's message) or "Unknown knowledge item type: <word>".
Result<KnowledgeItem> knowledge_item_from_model(KnowledgeItemModel model);
// All rows in order, or the first failing row's error.
Result<std::vector<KnowledgeItem>> knowledge_items_from_models(
    std::vector<KnowledgeItemModel> models);

// Compact JSON, members in declaration order.
std::string write_knowledge_item(const KnowledgeItem& item);
std::string write_knowledge_item_list(const std::vector<KnowledgeItem>& items);

}  // namespace quillmark::contracts
