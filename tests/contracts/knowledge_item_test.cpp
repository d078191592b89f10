// Row to item conversion, the item reply and the debug rendering of the list filters.

#include <gtest/gtest.h>

#include "contracts/knowledge_item/knowledge_item.h"
#include "contracts/knowledge_item/requests.h"

namespace quillmark::contracts {
namespace {

// Pins how a stored row becomes an item, the JSON reply written from that item, and the debug text
// of the row and the filters. model_with supplies a valid row whose content, metadata and kind the
// tests vary; knowledge_item_from_model turns it into a result, and the item inside goes on to
// write_knowledge_item. Replies and debug texts are compared whole, so a renamed, moved or dropped
// member fails a test.
KnowledgeItemModel model_with(std::string content, std::optional<std::string> metadata,
                              std::string kind = "note") {
  KnowledgeItemModel model;
  model.id = "i1";
  model.user_id = "u1";
  model.title = "Title";
  model.content = std::move(content);
  model.content_hash = "h";
  model.knowledge_item_type = std::move(kind);
  model.metadata = std::move(metadata);
  model.created_at = 10;
  model.updated_at = 20;
  model.embedding_status = "pending";
  return model;
}

TEST(KnowledgeItemFromModel, Failures) {
  struct Case {
    KnowledgeItemModel model;
    std::vector<std::string> chain;  // outermost first; empty: converts
  };
  const Case cases[] = {
      {model_with("{}", std::nullopt), {}},
      {model_with("{}", "{\"tags\":[]}"), {}},
      {model_with("", std::nullopt), {"Failed to deserialize content data"}},
      {model_with("null", std::nullopt),
       {"Failed to deserialize content data", "invalid type: null, expected struct ContentData"}},
      {model_with("{}", "{}"), {"Failed to deserialize metadata", "missing field `tags`"}},
      {model_with("{}", std::nullopt, "CodeSnippet"), {"Unknown knowledge item type: CodeSnippet"}},
      // Bad content and bad kind: the content is reported.
      {model_with("[]", std::nullopt, "x"), {"Failed to deserialize content data"}},
  };
  for (const auto& c : cases) {
    auto item = knowledge_item_from_model(c.model);
    if (c.chain.empty()) {
      // The streamed text is evaluated only when the expectation fails, so error() is not asked of
      // a converted item.
      EXPECT_TRUE(item.ok()) << item.error().chain();
      continue;
    }
    ASSERT_FALSE(item.ok());
    // Only the listed messages are compared, so a longer real chain still passes. The row with
    // empty content, for example, checks the outer message and leaves the parser's own wording
    // open.
    for (std::size_t i = 0; i < c.chain.size(); ++i) {
      EXPECT_EQ(item.error().messages().at(i), c.chain[i]) << c.model.content;
    }
  }
}

TEST(KnowledgeItemFromModel, AListFailsAtItsFirstBrokenRow) {
  std::vector<KnowledgeItemModel> rows(5, model_with("{}", std::nullopt));
  EXPECT_EQ(knowledge_items_from_models(rows)->size(), 5u);
  // One unreadable row out of five turns the whole result into an error; the four good rows are
  // not returned as a shorter list.
  rows[2].content = "{";
  auto items = knowledge_items_from_models(rows);
  ASSERT_FALSE(items.ok());
  EXPECT_EQ(items.error().outermost(), "Failed to deserialize content data");
  EXPECT_EQ(knowledge_items_from_models({})->size(), 0u);
}

TEST(WriteKnowledgeItem, EighteenMembersInOrder) {
  auto model = model_with("{}", std::nullopt, "githubRepo");
  model.is_favourite = true;
  model.project_id = "p1";
  auto item = knowledge_item_from_model(model);
  ASSERT_TRUE(item.ok());
  // With no metadata the tags are written as [] while the other unset members are null. The
  // favourite flag and the project id come from the row's own columns.
  EXPECT_EQ(write_knowledge_item(*item),
            "{\"id\":\"i1\",\"userId\":\"u1\",\"projectId\":\"p1\",\"projectName\":null,"
            "\"knowledgeItemType\":\"githubRepo\",\"title\":\"Title\",\"description\":null,"
            "\"tags\":[],\"createdAt\":10,\"updatedAt\":20,\"isFavourite\":true,\"content\":null,"
            "\"language\":null,\"url\":null,\"format\":null,\"sourceUrl\":null,\"version\":null,"
            "\"specification\":null}");
  EXPECT_EQ(write_knowledge_item_list({}), "[]");
  // The list reply is the single replies joined by bare commas, so both writers must keep the same
  // member format.
  EXPECT_EQ(write_knowledge_item_list({*item, *item}),
            "[" + write_knowledge_item(*item) + "," + write_knowledge_item(*item) + "]");
}

TEST(WriteKnowledgeItem, TakesMembersFromContentAndMetadata) {
  auto item = knowledge_item_from_model(model_with(
      R"({"content":"c","language":"rust","url":"u","format":"md","fileName":"f",)"
      R"("sourceUrl":"s","version":"1","thumbnail":"t","favicon":"i","specification":"x"})",
      R"({"description":"d","tags":["a"],"projectName":"P","isStarred":true})"));
  ASSERT_TRUE(item.ok());
  // The fileName, thumbnail and favicon given in the content do not appear in the reply. The
  // metadata's isStarred does not feed isFavourite either: it is true here, yet the reply says
  // false because the row's column was left unset.
  EXPECT_EQ(write_knowledge_item(*item),
            "{\"id\":\"i1\",\"userId\":\"u1\",\"projectId\":null,\"projectName\":\"P\","
            "\"knowledgeItemType\":\"note\",\"title\":\"Title\",\"description\":\"d\","
            "\"tags\":[\"a\"],\"createdAt\":10,\"updatedAt\":20,\"isFavourite\":false,"
            "\"content\":\"c\",\"language\":\"rust\",\"url\":\"u\",\"format\":\"md\","
            "\"sourceUrl\":\"s\",\"version\":\"1\",\"specification\":\"x\"}");
}

TEST(DebugText, FiltersOnOneLine) {
  KnowledgeItemFilters filters;
  filters.is_favourite = true;
  // The quote and the line break must come out escaped, or the filters would no longer fit on one
  // log line.
  filters.sort_order = "re\"cent\n";
  filters.tags = std::vector<std::string>{"a", "b"};
  EXPECT_EQ(debug_text(filters),
            "KnowledgeItemFilters { knowledge_item_type: None, is_favourite: Some(true), "
            "project_id: None, sort_order: Some(\"re\\\"cent\\n\"), filter_type: None, "
            "tags: Some([\"a\", \"b\"]) }");
}

}  // namespace
}  // namespace quillmark::contracts
