#pragma once
// The eight kinds of knowledge item. Each has one word, used alike in requests, replies and
// the knowledge_item_type column, matched exactly and case-sensitively.

#include <array>
#include <string>
#include <string_view>

#include "common/json/read.h"
#include "common/json/write.h"

namespace quillmark::contracts {

enum class KnowledgeItemType {
  CodeSnippet,
  Documentation,
  Link,
  Design,
  Openapi,
  Note,
  GithubRepo,
  Runbook,
};

inline constexpr std::array<std::string_view, 8> kKnowledgeItemTypeWords = {
    "codeSnippet", "documentation", "link", "design", "openapi", "note", "githubRepo", "runbook"};

std::string_view knowledge_item_type_stored_word(KnowledgeItemType type);

// "Unknown knowledge item type: <word>" for any other word.
Result<KnowledgeItemType> knowledge_item_type_from_stored_word(std::string_view word);

// The create request's knowledgeItemType: a word, or a one-member object {"word": null}.
Result<KnowledgeItemType> read_knowledge_item_type(const json::Json& value);

}  // namespace quillmark::contracts

namespace quillmark::json {
template <>
struct JsonRead<contracts::KnowledgeItemType> {
  static Result<contracts::KnowledgeItemType> read(const Json& value) {
    return contracts::read_knowledge_item_type(value);
  }
};
template <>
struct CompactWrite<contracts::KnowledgeItemType> {
  static void write(CompactWriter& out, contracts::KnowledgeItemType type) {
    out.string(contracts::knowledge_item_type_stored_word(type));
  }
};
}  // namespace quillmark::json
