// The structured IPC arguments: object and array forms, the member rules and the reader
// messages that reach the page inside argument errors.

#include <gtest/gtest.h>

#include "contracts/file/file_model.h"
#include "contracts/knowledge_item/requests.h"
#include "contracts/project/project.h"

namespace quillmark::contracts {
namespace {

using json::Json;

// Fixes which JSON arguments each request type accepts and the exact message for those it refuses.
// Each table pairs a JSON text with its expected error; expect_cases parses the text, reads it as
// the request type and compares the outermost message. Further tests look at the values that were
// read, since a table only shows that reading worked. The messages are compared to the letter, so
// a change of wording in the reader has to be matched here.
struct Case {
  const char* json;
  const char* error;  // nullptr: reads
};

// The request type cannot be deduced from the table, so callers name it. The texts must be valid
// JSON, because the parsed value goes straight to the reader and no row expects a parse error.
template <class T>
void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    auto read = json::read<T>(Json::parse(c.json));
    if (c.error == nullptr) {
      EXPECT_TRUE(read.ok()) << c.json << ": " << read.error().outermost();
    } else {
      // A failed ASSERT returns from this helper only: the remaining rows of this table are
      // skipped, but the calling test goes on with its next table.
      ASSERT_FALSE(read.ok()) << c.json;
      EXPECT_EQ(read.error().outermost(), c.error) << c.json;
    }
  }
}

// The four required members and nothing else. The tags may be empty but must be there.
constexpr const char* kMinimalCreate =
    R"({"userId":"u","knowledgeItemType":"note","title":"t","tags":[]})";

TEST(CreateKnowledgeItemRequest, MemberRules) {
  // Unknown members such as steps are ignored. The kind is read from a plain string or from a map
  // with one key and a null value. When several members are missing, the earlier one in the array
  // form's order is named: with title and tags both absent, the error names title. A null for a
  // required member is a type error, not a missing field. The array form needs exactly 17
  // elements, and too few and too many give different messages.
  expect_cases<CreateKnowledgeItemRequest>({
      {kMinimalCreate, nullptr},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t","tags":[],"steps":[1],"id":5})",
       nullptr},
      {R"({"userId":"u","knowledgeItemType":{"link":null},"title":"t","tags":["a"]})", nullptr},
      {R"({"userId":"u","knowledgeItemType":"note"})", "missing field `title`"},
      {R"({"knowledgeItemType":"note","tags":[]})", "missing field `userId`"},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t"})", "missing field `tags`"},
      {R"({"userId":"u","title":"t","tags":[]})", "missing field `knowledgeItemType`"},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t","tags":null})",
       "invalid type: null, expected a sequence"},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t","tags":"a"})",
       "invalid type: string \"a\", expected a sequence"},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t","tags":["a",2]})",
       "invalid type: integer `2`, expected a string"},
      {R"({"userId":null,"knowledgeItemType":"note","title":"t","tags":[]})",
       "invalid type: null, expected a string"},
      // Members are visited in ascending key order: title before userId.
      {R"({"userId":5,"knowledgeItemType":"note","title":6,"tags":[]})",
       "invalid type: integer `6`, expected a string"},
      {R"({"userId":"u","knowledgeItemType":"codesnippet","title":"t","tags":[]})",
       "unknown variant `codesnippet`, expected one of `codeSnippet`, `documentation`, `link`, "
       "`design`, `openapi`, `note`, `githubRepo`, `runbook`"},
      {R"({"userId":"u","knowledgeItemType":"gitHubRepo","title":"t","tags":[]})",
       "unknown variant `gitHubRepo`, expected one of `codeSnippet`, `documentation`, `link`, "
       "`design`, `openapi`, `note`, `githubRepo`, `runbook`"},
      {R"({"userId":"u","knowledgeItemType":{"link":1},"title":"t","tags":[]})",
       "invalid type: integer `1`, expected unit"},
      {R"({"userId":"u","knowledgeItemType":{},"title":"t","tags":[]})",
       "invalid value: map, expected map with a single key"},
      {R"({"userId":"u","knowledgeItemType":{"link":null,"note":null},"title":"t","tags":[]})",
       "invalid value: map, expected map with a single key"},
      {R"({"userId":"u","knowledgeItemType":3,"title":"t","tags":[]})",
       "invalid type: integer `3`, expected string or map"},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t","tags":[],"content":1})",
       "invalid type: integer `1`, expected a string"},
      {R"(["u",null,"note","t",null,[],null,null,null,null,null,null,null,null,null,null,null])",
       nullptr},
      {R"(["u",null,"note","t",null,[]])",
       "invalid length 6, expected struct CreateKnowledgeItemRequest with 17 elements"},
      {R"(["u",null,"note","t",null,[],null,null,null,null,null,null,null,null,null,null,null,1])",
       "invalid length 18, expected fewer elements in array"},
      {R"("x")", "invalid type: string \"x\", expected struct CreateKnowledgeItemRequest"},
      {"null", "invalid type: null, expected struct CreateKnowledgeItemRequest"},
  });
}

TEST(CreateKnowledgeItemRequest, KeepsTheValuesSent) {
  // Mixes required, optional and content members, and sends fileName as an explicit null, which
  // must read the same as leaving it out.
  auto read = read_create_knowledge_item_request(Json::parse(
      R"({"userId":"u","projectId":"p","knowledgeItemType":"githubRepo","title":"t",
          "description":"d","tags":["x","y"],"url":"https://g","fileId":"f","fileName":null})"));
  ASSERT_TRUE(read.ok()) << read.error().outermost();
  EXPECT_EQ(read->user_id, "u");
  EXPECT_EQ(read->project_id, "p");
  EXPECT_EQ(read->knowledge_item_type, KnowledgeItemType::GithubRepo);
  EXPECT_EQ(read->tags, (std::vector<std::string>{"x", "y"}));
  // The url sits beside the other members in the JSON but lands in the nested content_data.
  EXPECT_EQ(read->content_data.url, "https://g");
  EXPECT_EQ(read->file_id, "f");
  EXPECT_FALSE(read->content_data.file_name.has_value());
}

// The array form holds the ten content members flat, in ContentData's order, in their place.
TEST(KnowledgeItemRequests, ArrayFormFillsTheContentMembersInOrder) {
  // Ten different texts, so that two swapped members would show up in the written result; equal
  // values would hide the mistake.
  const char* content = R"("c","l","u","fo","fn","s","v","t","fa","sp")";
  const std::string written =
      R"({"content":"c","language":"l","url":"u","format":"fo","fileName":"fn",)"
      R"("sourceUrl":"s","version":"v","thumbnail":"t","favicon":"fa","specification":"sp"})";
  // Six members come before the content and fileId after it, which makes 6 + 10 + 1 = 17 elements.
  // Reading "f" back as file_id shows that the content took up exactly ten places.
  auto create = read_create_knowledge_item_request(
      Json::parse(std::string(R"(["u",null,"note","t",null,[],)") + content + R"(,"f"])"));
  ASSERT_TRUE(create.ok()) << create.error().outermost();
  EXPECT_EQ(write_content_data(create->content_data), written);
  EXPECT_EQ(create->file_id, "f");
  // Here the content comes last, after six leading members, for 6 + 10 = 16 elements. The true
  // directly before it is isStarred, so a shift by one place would break either that flag or the
  // content.
  auto update = read_update_knowledge_item_request(
      Json::parse(std::string(R"(["u","i",null,null,null,true,)") + content + "]"));
  ASSERT_TRUE(update.ok()) << update.error().outermost();
  EXPECT_EQ(write_content_data(update->content_data), written);
  EXPECT_EQ(update->is_starred, true);
}

TEST(UpdateKnowledgeItemRequest, MemberRules) {
  // Title, kind and tags may be left out here, and a null for tags counts as not sent, whereas the
  // create request refuses it. The array form still needs all 16 places, with null for each member
  // that is not sent.
  expect_cases<UpdateKnowledgeItemRequest>({
      {R"({"userId":"u","id":"i"})", nullptr},
      {R"({"userId":"u","id":"i","tags":null,"isStarred":null,"projectId":"p"})", nullptr},
      {R"({"userId":"u"})", "missing field `id`"},
      {R"({"userId":"u","id":"i","isStarred":"yes"})",
       "invalid type: string \"yes\", expected a boolean"},
      {R"({"userId":"u","id":"i","tags":{}})", "invalid type: map, expected a sequence"},
      {R"(["u","i",null,null,null,null,null,null,null,null,null,null,null,null,null,null])",
       nullptr},
      {R"(["u","i"])",
       "invalid length 2, expected struct UpdateKnowledgeItemRequest with 16 elements"},
      {"[]", "invalid length 0, expected struct UpdateKnowledgeItemRequest with 16 elements"},
      {"7", "invalid type: integer `7`, expected struct UpdateKnowledgeItemRequest"},
  });
}

TEST(KnowledgeItemFilters, MemberRules) {
  // No member is required, so {} reads. The array form is stricter: six nulls read, but a single
  // one is refused for its length. The kind is free text here, so even an empty string passes,
  // unlike the fixed set of the create request.
  expect_cases<KnowledgeItemFilters>({
      {"{}", nullptr},
      {R"({"knowledgeItemType":"","isFavourite":true,"projectId":"p","sortOrder":"recent",
           "filterType":"week","tags":["a"],"other":1})",
       nullptr},
      {R"({"isFavourite":"true"})", "invalid type: string \"true\", expected a boolean"},
      {R"({"tags":[null]})", "invalid type: null, expected a string"},
      {"[null,null,null,null,null,null]", nullptr},
      {"[null]", "invalid length 1, expected struct KnowledgeItemFilters with 6 elements"},
      {"false", "invalid type: boolean `false`, expected struct KnowledgeItemFilters"},
  });
}

TEST(ProjectRequests, MemberRules) {
  // An id or times sent by the page are ignored, not refused. Description and tags may be missing
  // from the object form but need their null places in the array form.
  expect_cases<CreateProjectRequest>({
      {R"({"userId":"u","name":"n","id":"x","createdAt":1,"updatedAt":2})", nullptr},
      {R"({"userId":"u"})", "missing field `name`"},
      {R"(["u","n",null,null])", nullptr},
      {R"(["u","n"])", "invalid length 2, expected struct CreateProjectRequest with 4 elements"},
      {"1", "invalid type: integer `1`, expected struct CreateProjectRequest"},
  });
  // A userId is ignored here.
  expect_cases<UpdateProjectRequest>({
      {R"({"id":"i","name":"n","userId":"ignored"})", nullptr},
      {R"({"name":"n"})", "missing field `id`"},
      {R"({"id":"i","name":"n","tags":[3]})", "invalid type: integer `3`, expected a string"},
  });
  // With a single member the length message uses the singular "1 element". A surplus element gives
  // the general message about fewer elements, which names no type.
  expect_cases<DeleteProjectRequest>({
      {R"({"id":"i"})", nullptr},
      {R"(["i"])", nullptr},
      {"{}", "missing field `id`"},
      {"[]", "invalid length 0, expected struct DeleteProjectRequest with 1 element"},
      {R"(["i","j"])", "invalid length 2, expected fewer elements in array"},
  });
}

TEST(FileUploadRequest, MemberRules) {
  // Both members are required, and a number is not converted to text for the path.
  expect_cases<FileUploadRequest>({
      {R"({"filePath":"/a","originalName":"a"})", nullptr},
      {R"(["/a","a"])", nullptr},
      {R"({"filePath":"/a"})", "missing field `originalName`"},
      {R"(["/a"])", "invalid length 1, expected struct FileUploadRequest with 2 elements"},
      {R"({"filePath":1,"originalName":"a"})", "invalid type: integer `1`, expected a string"},
      {"null", "invalid type: null, expected struct FileUploadRequest"},
  });
}

TEST(IpcArguments, AKeySentTwiceKeepsTheLastValue) {
  // A repeated key is no error, so nothing tells the sender that the first value was dropped.
  auto read = read_delete_project_request(Json::parse(R"({"id":"first","id":"last"})"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->id, "last");
}

}  // namespace
}  // namespace quillmark::contracts

namespace quillmark::json {
namespace {

TEST(UnsignedArguments, NonNegativeIntegersReadWhateverTheirStoredSign) {
  // A value built from a signed integer and one parsed from text may be stored differently, and
  // the unsigned reader has to take both.
  EXPECT_EQ(*read<std::uint64_t>(Json(std::int64_t{20})), 20u);
  EXPECT_EQ(*read<std::uint64_t>(Json::parse("20")), 20u);
  // A negative integer has the right type but lies out of range, hence "invalid value". The
  // fraction below is an "invalid type" and is not cut down to 2.
  EXPECT_EQ(read<std::uint64_t>(Json(-1)).error().outermost(),
            "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(read<std::uint64_t>(Json(2.5)).error().outermost(),
            "invalid type: floating point `2.5`, expected u64");
}

}  // namespace
}  // namespace quillmark::json
