// Project conversions, version-7 identifiers and the debug quoting of texts.

#include <gtest/gtest.h>

#include <set>

#include "common/text/debug_text.h"
#include "contracts/project/project.h"
#include "contracts/support/uuid_v7.h"

namespace quillmark::contracts {
namespace {

using text::debug_quote;

// Covers projects on their way between request, stored row and JSON reply, together with the
// identifier, hash and quoting helpers. The tags are the delicate part: a row holds them as JSON
// text, a project as an optional list, and each conversion treats absent and empty lists in its
// own way. Times and ids are passed in as plain arguments, which lets the project tests compare
// exact values.
TEST(ProjectFromModel, TagsColumn) {
  struct Case {
    std::optional<std::string> column;
    bool converts;
    std::optional<std::vector<std::string>> tags;
  };
  // A NULL column and "[]" stay distinct after reading: no list against an empty one. Blanks
  // around the array are accepted, but trailing text is not, and a single element that is no
  // string rejects the whole column.
  const Case cases[] = {
      {std::nullopt, true, std::nullopt},
      {"[]", true, std::vector<std::string>{}},
      {" [\"a\",\"b\"] ", true, std::vector<std::string>{"a", "b"}},
      {"not json", false, std::nullopt},
      {"{\"a\":1}", false, std::nullopt},
      {"[\"a\",1]", false, std::nullopt},
      {"[\"a\"] x", false, std::nullopt},
      {"\"a\"", false, std::nullopt},
  };
  for (const auto& c : cases) {
    ProjectModel model{"p", "u", "n", std::nullopt, c.column, 1, 2};
    auto project = project_from_model(model);
    // Stops here on a mismatch, so the project is not read from a failed result below.
    ASSERT_EQ(project.ok(), c.converts) << c.column.value_or("NULL");
    if (c.converts) {
      EXPECT_EQ(project->tags, c.tags);
    }
  }
}

TEST(ProjectModelFromRequest, StoresTagsAsCompactJsonOrNull) {
  CreateProjectRequest request{"u", "n", "", std::vector<std::string>{"a \"q\"", "b"}};
  auto model = project_model_from_request(request, "id1", 42);
  ASSERT_TRUE(model.ok());
  EXPECT_EQ(model->tags, "[\"a \\\"q\\\"\",\"b\"]");
  EXPECT_EQ(model->description, "");
  EXPECT_EQ(model->created_at, 42);
  EXPECT_EQ(model->updated_at, 42);
  // An empty list is stored as NULL, just like an absent one. A project created with [] therefore
  // reads back with no tags at all.
  request.tags = std::vector<std::string>{};
  EXPECT_FALSE(project_model_from_request(request, "id1", 42)->tags.has_value());
  request.tags.reset();
  EXPECT_FALSE(project_model_from_request(request, "id1", 42)->tags.has_value());
}

TEST(ApplyProjectUpdate, ReplacesNameDescriptionAndTagsAsAWhole) {
  ProjectModel stored{"p", "owner", "old", "desc", "[\"t\"]", 5, 6};
  // The two empty braces leave description and tags unset, and this clears the stored "desc" and
  // ["t"] instead of keeping them. Owner and creation time come from the stored row, the update
  // time from the last argument.
  auto updated = apply_project_update(stored, UpdateProjectRequest{"p", "new", {}, {}}, 99);
  ASSERT_TRUE(updated.ok());
  EXPECT_EQ(updated->name, "new");
  EXPECT_FALSE(updated->description.has_value());
  EXPECT_FALSE(updated->tags.has_value());
  EXPECT_EQ(updated->user_id, "owner");
  EXPECT_EQ(updated->created_at, 5);
  EXPECT_EQ(updated->updated_at, 99);
}

TEST(WriteProject, SevenMembersInOrder) {
  Project project{"p", "u", "n", std::nullopt, std::nullopt, 1, 2};
  EXPECT_EQ(write_project(project),
            "{\"id\":\"p\",\"userId\":\"u\",\"name\":\"n\",\"description\":null,\"tags\":null,"
            "\"createdAt\":1,\"updatedAt\":2}");
  // An empty list is written as [], an unset one as null, so the reader can tell them apart.
  project.tags = std::vector<std::string>{};
  EXPECT_EQ(write_project_list({project}),
            "[{\"id\":\"p\",\"userId\":\"u\",\"name\":\"n\",\"description\":null,\"tags\":[],"
            "\"createdAt\":1,\"updatedAt\":2}]");
}

TEST(UuidV7, FormatAndOrdering) {
  std::array<std::uint8_t, 10> random{};
  // With every random bit set, the fixed bits stand out: the third group starts with 7 for the
  // version and the fourth with b for the variant. The 48-bit time fills the first twelve hex
  // digits.
  random.fill(0xFF);
  EXPECT_EQ(format_uuid_v7(0x0123456789AB, random), "01234567-89ab-7fff-bfff-ffffffffffff");
  random.fill(0);
  EXPECT_EQ(format_uuid_v7(0, random), "00000000-0000-7000-8000-000000000000");
  std::set<std::string> seen;
  std::string previous;
  for (int i = 0; i < 200; ++i) {
    auto id = new_uuid_v7();
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '7');
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_TRUE(seen.insert(id).second);
    // The first 13 characters are the twelve time digits and one hyphen. They have a fixed width
    // and lowercase digits, so comparing text compares times; equality is allowed because many ids
    // fall into one millisecond. The first round compares with an empty text.
    EXPECT_GE(id.substr(0, 13), previous.substr(0, previous.empty() ? 0 : 13));
    previous = id;
  }
}

TEST(DebugQuote, EscapesAsTheLogsShowTexts) {
  // The explicit length of 8 keeps the NUL and the quote after it, where a plain C string would
  // end. The single quote stays unescaped.
  EXPECT_EQ(debug_quote(std::string("a\"\\\t\r\n\0'", 8)), "\"a\\\"\\\\\\t\\r\\n\\0'\"");
  EXPECT_EQ(debug_quote("\x01\x7f\xE2\x80\xA8\xC3\xA9"), "\"\\u{1}\\u{7f}\\u{2028}\xC3\xA9\"");
}

}  // namespace
}  // namespace quillmark::contracts
