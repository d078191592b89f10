// get_knowledge_items, get_knowledge_items_count and get_knowledge_items_by_embedding_status
// against a real database file.

#include "kb_harness.h"

#include "db/repositories/knowledge_items_repository.h"
#include "db/utils/time.h"

namespace quillmark::testing {
namespace {

using nlohmann::json;

// Five items of one user with distinct creation, change and title orders, plus an item of
// another user that must never appear.
class ItemList : public ::testing::Test {
 protected:
  void SetUp() override {
    KbDb db;
    project_ = contracts::new_uuid_v7();
    db.exec(
        "INSERT INTO projects (id, user_id, name, created_at, updated_at) VALUES (?1, ?2, 'p', 1, "
        "1)",
        {project_, user_});
    // Creation times are set back from the current time because the week and month filters measure
    // from the present. Change times are small fixed numbers, since only their order matters.
    std::int64_t now = db::now_unix_seconds();
    auto add = [&](std::string title, std::string kind, bool favourite, std::int64_t created_ago,
                   std::int64_t updated, bool in_project) {
      SeedItem item;
      item.user_id = user_;
      item.title = std::move(title);
      item.kind = std::move(kind);
      item.favourite = favourite;
      item.created_at = now - created_ago;
      item.updated_at = updated;
      if (in_project) item.project_id = project_;
      seed(db, item);
    };
    // The week is 604800 seconds, so Echo at 604700 has 100 seconds left before it drops out,
    // while alpha at 700000 is already outside. Delta at 3000000 seconds is almost 35 days old,
    // longer than any month. Change times fall in the order of these calls, so the default list
    // shows the items as they are added.
    add("Bravo", "note", false, 100, 500, true);            // created 1 (newest)
    add("alpha", "codeSnippet", true, 700000, 400, false);  // created 4 (beyond a week)
    add("Delta", "link", false, 3000000, 300, true);        // created 5 (beyond the month)
    add("Charlie", "note", true, 5000, 200, false);         // created 2
    add("Echo", "runbook", false, 604700, 100, false);      // created 3 (inside the week)
    // This item keeps the default change time of 1000, later than the 500 of Bravo, so it would
    // come first in the default list if the user condition were lost.
    SeedItem other;
    other.user_id = fresh_user();
    other.title = "Other user's";
    seed(db, other);
  }

  // The user is set after copying the members, so each list is limited to this test's user,
  // whatever the case sends.
  Reply list(const json& extra) {
    json payload = extra;
    payload["userId"] = user_;
    return call("get_knowledge_items", payload);
  }

  std::string user_ = fresh_user();
  std::string project_;
};

TEST_F(ItemList, FiltersSortOrdersAndPaging) {
  struct Case {
    const char* payload;  // merged with userId
    std::vector<std::string> titles;
  };
  // Sort and filter words are matched exactly, and an unknown one such as Recent, quarter or All
  // is no error: it falls back to the latest change first or to no filter. An unknown kind, by
  // contrast, matches nothing. Conditions add up, so starred with isFavourite false is empty. In
  // the last case oldest within a month gives alpha, Echo, Charlie, Bravo; skipping one and taking
  // two leaves Echo and Charlie.
  const std::vector<Case> cases = {
      {"{}", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"filters":null})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"filters":{}})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"filters":{"sortOrder":"recent"}})", {"Bravo", "Charlie", "Echo", "alpha", "Delta"}},
      {R"({"filters":{"sortOrder":"oldest"}})", {"Delta", "alpha", "Echo", "Charlie", "Bravo"}},
      {R"({"filters":{"sortOrder":"updated"}})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      // SQLite compares titles by bytes: upper case before lower case.
      {R"({"filters":{"sortOrder":"alphabetical"}})",
       {"Bravo", "Charlie", "Delta", "Echo", "alpha"}},
      {R"({"filters":{"sortOrder":"alphabetical-desc"}})",
       {"alpha", "Echo", "Delta", "Charlie", "Bravo"}},
      {R"({"filters":{"sortOrder":"Recent"}})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"filters":{"sortOrder":"title; DROP TABLE knowledge_items"}})",
       {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"filters":{"knowledgeItemType":"note","sortOrder":"recent"}})", {"Bravo", "Charlie"}},
      {R"({"filters":{"knowledgeItemType":""}})", {}},
      {R"({"filters":{"knowledgeItemType":"CodeSnippet"}})", {}},
      {R"({"filters":{"isFavourite":true}})", {"alpha", "Charlie"}},
      {R"({"filters":{"isFavourite":false}})", {"Bravo", "Delta", "Echo"}},
      {R"({"filters":{"filterType":"starred"}})", {"alpha", "Charlie"}},
      {R"({"filters":{"filterType":"starred","isFavourite":false}})", {}},
      {R"({"filters":{"filterType":"week","sortOrder":"recent"}})", {"Bravo", "Charlie", "Echo"}},
      {R"({"filters":{"filterType":"month","sortOrder":"recent"}})",
       {"Bravo", "Charlie", "Echo", "alpha"}},
      {R"({"filters":{"filterType":"quarter"}})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"filters":{"filterType":"All"}})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"filters":{"projectId":""}})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      {R"({"limit":2})", {"Bravo", "alpha"}},
      {R"({"limit":2,"offset":2})", {"Delta", "Charlie"}},
      {R"({"limit":2,"offset":4})", {"Echo"}},
      {R"({"limit":2,"offset":9})", {}},
      {R"({"limit":0})", {}},
      {R"({"limit":null,"offset":null})", {"Bravo", "alpha", "Delta", "Charlie", "Echo"}},
      // An offset alone pages over the whole list.
      {R"({"offset":3})", {"Charlie", "Echo"}},
      {R"({"limit":2,"offset":1,"filters":{"sortOrder":"oldest","filterType":"month"}})",
       {"Echo", "Charlie"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(titles(list(json::parse(c.payload))), c.titles) << c.payload;
  }
  // This case stands outside the table because the project id is made at run time. Bravo and Delta
  // are in the project, and Delta is the older.
  json by_project = {{"filters", {{"projectId", project_}, {"sortOrder", "oldest"}}}};
  EXPECT_EQ(titles(list(by_project)), (std::vector<std::string>{"Delta", "Bravo"}));
}

TEST_F(ItemList, EveryValueIsBoundAsAParameter) {
  // The values contain quotes and SQL words. As bound parameters they are compared as plain text
  // and match no row; pasted into the statement, they could change its condition and bring back
  // items. The first call does not go through list(), which would replace the user id.
  EXPECT_EQ(titles(call("get_knowledge_items", json{{"userId", "x' OR '1'='1"}})),
            std::vector<std::string>{});
  EXPECT_EQ(titles(list(json{{"filters", {{"knowledgeItemType", "note' OR 1=1 --"}}}})),
            std::vector<std::string>{});
  EXPECT_EQ(titles(list(json{{"filters", {{"projectId", "x' OR 1=1 --"}}}})),
            std::vector<std::string>{});
}

TEST_F(ItemList, CountAndEmbeddingStatus) {
  // The sixth item seeded in SetUp belongs to another user and is not counted.
  EXPECT_EQ(call("get_knowledge_items_count", json{{"userId", user_}}).text, "5");
  EXPECT_EQ(call("get_knowledge_items_count", json{{"userId", fresh_user()}}).text, "0");
  // A user without items gets an empty array, not null, so the page can treat the answer as a list
  // in both cases.
  EXPECT_EQ(call("get_knowledge_items", json{{"userId", fresh_user()}}).text, "[]");
  // All five items match because the seeding leaves the status at its default, pending.
  auto pending = call("get_knowledge_items_by_embedding_status",
                      json{{"userId", user_}, {"status", "pending"}});
  EXPECT_EQ(pending.json().size(), 5u) << pending;
  EXPECT_EQ(
      call("get_knowledge_items_by_embedding_status", json{{"userId", user_}, {"status", "done"}})
          .text,
      "[]");
  EXPECT_EQ(call("get_knowledge_items_by_embedding_status", json{{"userId", user_}}).text,
            "invalid args `status` for command `get_knowledge_items_by_embedding_status`: command "
            "get_knowledge_items_by_embedding_status missing required key status");
}

TEST_F(ItemList, ABrokenRowFailsTheWholeList) {
  KbDb db;
  SeedItem broken;
  broken.user_id = user_;
  broken.content = "not json";
  seed(db, broken);
  // One unreadable row fails the complete answer; it is not skipped and the five good items are
  // not returned. The two list commands report this with different texts.
  EXPECT_EQ(list(json::object()).text, "Failed to convert KnowledgeItemModels to KnowledgeItems");
  EXPECT_EQ(call("get_knowledge_items_by_embedding_status",
                 json{{"userId", user_}, {"status", "pending"}})
                .text,
            "Failed to convert DocumentModels to KnowledgeItems");
  // The count still includes the broken row, as it does not depend on reading the content. It can
  // therefore succeed for a user whose list fails.
  EXPECT_EQ(call("get_knowledge_items_count", json{{"userId", user_}}).text, "6");
}

TEST(ItemListArguments, RefusedBeforeAnyDatabaseWork) {
  struct Case {
    const char* payload;
    const char* error;
  };
  // Values are not converted to fit: the text 3 is no offset, 2.5 is no limit and the number 7 is
  // no user id. Each error names the argument at fault. Filters may come as an array, but then all
  // 6 elements are needed, so one null fails for its length.
  const Case cases[] = {
      {"{}",
       "invalid args `userId` for command `get_knowledge_items`: command get_knowledge_items "
       "missing required key userId"},
      {R"({"userId":"u","limit":-1})",
       "invalid args `limit` for command `get_knowledge_items`: invalid value: integer `-1`, "
       "expected u64"},
      {R"({"userId":"u","limit":2.5})",
       "invalid args `limit` for command `get_knowledge_items`: invalid type: floating point "
       "`2.5`, expected u64"},
      {R"({"userId":"u","offset":"3"})",
       "invalid args `offset` for command `get_knowledge_items`: invalid type: string \"3\", "
       "expected u64"},
      {R"({"userId":"u","filters":{"isFavourite":"yes"}})",
       "invalid args `filters` for command `get_knowledge_items`: invalid type: string \"yes\", "
       "expected a boolean"},
      {R"({"userId":"u","filters":[null]})",
       "invalid args `filters` for command `get_knowledge_items`: invalid length 1, expected "
       "struct KnowledgeItemFilters with 6 elements"},
      {R"({"userId":7})",
       "invalid args `userId` for command `get_knowledge_items`: invalid type: integer `7`, "
       "expected a string"},
  };
  // The conversion to std::string picks the overload that parses the payload as text. A plain
  // character pointer would fit both the text and the JSON overload, and the call would not
  // compile.
  for (const auto& c : cases)
    EXPECT_EQ(call("get_knowledge_items", std::string(c.payload)).text, c.error);
}

// The tag filter finds a tag at any position of the item's own tag list, compares ASCII
// letters without regard to case, and treats "%" and "_" in a tag as plain characters.
TEST(TagFilter, MatchesExactlyTheItemsWhoseTagsContainTheTag) {
  KbDb db;
  std::string user = fresh_user();
  struct Tagged {
    const char* title;
    std::string metadata;
  };
  // Several rows exist to catch a match that is too loose: description has rust only outside its
  // tag list, prefix has rusty, and axb would match a_b if the underscore stood for any character.
  const Tagged items[] = {
      {"first", tags_metadata({"rust", "web", "db"})},
      {"middle", tags_metadata({"web", "rust", "db"})},
      {"last", tags_metadata({"web", "db", "rust"})},
      {"only", tags_metadata({"rust"})},
      {"upper", tags_metadata({"RUST"})},
      {"none", tags_metadata({})},
      {"description",
       R"({"description":"rust","tags":["go"],"projectName":"rust","isStarred":false})"},
      {"percent", tags_metadata({"100%"})},
      {"underscore", tags_metadata({"a_b"})},
      {"axb", tags_metadata({"axb"})},
      {"prefix", tags_metadata({"rusty"})},
      {"null metadata", ""},
  };
  for (const auto& tagged : items) {
    SeedItem item;
    item.user_id = user;
    item.title = tagged.title;
    // An entry without metadata text is stored as SQL NULL, so the filter also meets a row with no
    // document to search.
    item.metadata = tagged.metadata.empty() ? kNull : tagged.metadata;
    seed(db, item);
  }
  // This item has the tag but another user, so its title must be missing from every result below.
  SeedItem other;
  other.user_id = fresh_user();
  other.metadata = tags_metadata({"rust"});
  seed(db, other);

  auto sorted_titles = [&](const json& tags) {
    // All seeded rows share one change time, which leaves the default order undecided among them.
    // Sorting by title gives a fixed order to compare with.
    auto found = titles(
        call("get_knowledge_items",
             json{{"userId", user}, {"filters", {{"tags", tags}, {"sortOrder", "alphabetical"}}}}));
    return found;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(sorted_titles({"rust"}), (V{"first", "last", "middle", "only", "upper"}));
  EXPECT_EQ(sorted_titles({"Rust"}), (V{"first", "last", "middle", "only", "upper"}));
  EXPECT_EQ(sorted_titles({"100%"}), (V{"percent"}));
  // The whole tag has to match: 100 does not find 100%, and a lone percent sign does not act as a
  // wildcard for everything.
  EXPECT_EQ(sorted_titles({"100"}), V{});
  EXPECT_EQ(sorted_titles({"%"}), V{});
  EXPECT_EQ(sorted_titles({"a_b"}), (V{"underscore"}));
  // Several tags widen the result, as one match is enough: go brings in the description item,
  // whose tag list holds nothing else.
  EXPECT_EQ(sorted_titles({"rust", "go"}),
            (V{"description", "first", "last", "middle", "only", "upper"}));
  EXPECT_EQ(sorted_titles({"db", "100%"}), (V{"first", "last", "middle", "percent"}));
  // An empty tag list means no tag filter, so all 12 items come back, including those without tags
  // or metadata.
  EXPECT_EQ(sorted_titles(json::array()).size(), 12u);
}

TEST(FindManyQuery, BuildsTheStatementFromFixedPiecesAndBoundValues) {
  contracts::KnowledgeItemFilters filters;
  filters.project_id = "p1";
  filters.filter_type = "week";
  filters.tags = std::vector<std::string>{"a", "b"};
  filters.sort_order = "oldest";
  // The query is built without a database. The last argument is the current time, passed in so
  // that the start of the week can be worked out exactly.
  auto query = db::build_find_many_query("u1", 20, 40, filters, 1000000);
  EXPECT_EQ(query.sql.substr(0, db::kKnowledgeItemsBaseSelect.size()),
            db::kKnowledgeItemsBaseSelect);
  // The fixed length catches an edit to the base select, which the prefix comparison alone would
  // miss because both of its sides would change together.
  EXPECT_EQ(db::kKnowledgeItemsBaseSelect.size(), 260u);
  // The CASE keeps json_each away from invalid JSON, which would raise an error and fail the
  // query; such a row just has no tags to match. The type check limits the search to text entries.
  // LIKE ignores the case of ASCII letters, and ESCAPE lets a percent sign or underscore stand for
  // itself.
  EXPECT_EQ(query.sql.substr(db::kKnowledgeItemsBaseSelect.size()),
            " WHERE user_id = ? AND project_id = ? AND created_at >= ? AND EXISTS (SELECT 1 FROM "
            "json_each(CASE WHEN json_valid(metadata) THEN metadata END, '$.tags') WHERE type = "
            "'text' AND (value LIKE ? ESCAPE '\\' OR value LIKE ? ESCAPE '\\')) ORDER BY "
            "created_at ASC LIMIT ? OFFSET ?");
  // The values must follow the order of the question marks, as these carry no numbers: user,
  // project, start of week, tags, limit, offset. The start of the week is 1000000 - 604800 =
  // 395200. Adding a condition means adding its value at the same place.
  std::vector<db::Value> expected{
      std::string("u1"), std::string("p1"), std::int64_t{1000000 - 604800},
      std::string("a"),  std::string("b"),  std::int64_t{20},
      std::int64_t{40}};
  EXPECT_EQ(query.values, expected);
  // With nothing optional given, only the user condition and the default order remain. There is no
  // LIMIT clause, and the time passed in has no effect.
  auto plain = db::build_find_many_query("u1", std::nullopt, std::nullopt, std::nullopt, 0);
  EXPECT_EQ(plain.sql.substr(db::kKnowledgeItemsBaseSelect.size()),
            " WHERE user_id = ? ORDER BY updated_at DESC");
  EXPECT_EQ(plain.values.size(), 1u);
}

}  // namespace
}  // namespace quillmark::testing
