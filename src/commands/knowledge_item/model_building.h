#pragma once
// Building a new row from a create request and merging an update request into a stored
// row. Pure functions: the caller supplies the id and the clock reading.

#include <cstdint>
#include <string>

#include "common/result.h"
#include "contracts/knowledge_item/knowledge_item.h"
#include "contracts/knowledge_item/requests.h"

namespace quillmark::commands {

contracts::KnowledgeItemModel knowledge_item_model_from_request(
    const contracts::CreateKnowledgeItemRequest& request, std::string id, std::int64_t now);

// Fails with "Failed to parse existing content" or "Failed to parse existing metadata"
// (caused by the reader's message); the row is then left as it was.
Status apply_knowledge_item_update(contracts::KnowledgeItemModel& model,
                                   const contracts::UpdateKnowledgeItemRequest& request);

}  // namespace quillmark::commands
