/*
 * Converts knowledge item kinds to and from their words by position in one array, so the
 * enumerators and the words must stay in the same order.
 */
#include "contracts/knowledge_item/knowledge_item_type.h"

#include "common/json/unit_variant.h"

namespace quillmark::contracts {

std::string_view knowledge_item_type_stored_word(KnowledgeItemType type) {
  return kKnowledgeItemTypeWords[static_cast<std::size_t>(type)];
}

// A linear search whose index becomes the enumerator: "link" stands at index 2, which is Link.
Result<KnowledgeItemType> knowledge_item_type_from_stored_word(std::string_view word) {
  for (std::size_t i = 0; i < kKnowledgeItemTypeWords.size(); ++i) {
    if (kKnowledgeItemTypeWords[i] == word) return static_cast<KnowledgeItemType>(i);
  }
  return Error("Unknown knowledge item type: " + std::string(word));
}

Result<KnowledgeItemType> read_knowledge_item_type(const json::Json& value) {
  QM_TRY_ASSIGN(std::size_t index, json::read_unit_variant(value, kKnowledgeItemTypeWords));
  return static_cast<KnowledgeItemType>(index);
}

}  // namespace quillmark::contracts
