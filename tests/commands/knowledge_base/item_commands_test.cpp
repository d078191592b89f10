// create, get, delete, update, toggle and the item with its file, on a real database file.

#include "common/digest/sha256.h"
#include "db/utils/time.h"
#include "kb_harness.h"

namespace quillmark::testing {
namespace {

using nlohmann::json;

// Creates one item through the command and answers its id (from the list).
std::string create(const std::string& user, json request) {
  // The request is a copy, so filling it in leaves the caller's object as it was. Tags and title
  // get defaults because the command refuses a request that lacks either of them; the kind gets
  // none, so the caller supplies it.
  request["userId"] = user;
  if (!request.contains("tags")) request["tags"] = json::array();
  if (!request.contains("title")) request["title"] = "t";
  auto created = call("create_knowledge_item", json{{"request", request}});
  EXPECT_EQ(created.text, "null") << request.dump();
  // The create command answers only null, so the id has to be read back from the list. Limit 1
  // gives the item changed last, which is surely the new one only while the user has no other
  // item: times are whole seconds, and two items made within one second would tie.
  auto listed = call("get_knowledge_items", json{{"userId", user}, {"limit", 1}});
  // A failed or empty list gives an empty id, which a caller can check before it looks at the row.
  return listed.ok && !listed.json().empty() ? listed.json()[0]["id"].get<std::string>() : "";
}

// The column text goes into the statement as it stands, so a test may pass a whole SQL expression;
// only the id is bound. An SQL NULL comes back as the text "NULL", which is what the expectations
// below compare with.
std::string stored(const std::string& column, const std::string& id) {
  KbDb db;
  return db.scalar("SELECT " + column + " FROM knowledge_items WHERE id = ?1", {id});
}

TEST(CreateKnowledgeItem, StoresTheRowAsBuiltFromTheRequest) {
  struct Case {
    json request;
    std::string content_format;
    std::string source;
  };
  // The kind decides which member fills content_format: a codeSnippet takes its language (rust,
  // not md), a note takes its format, and design and documentation leave it NULL. For source,
  // sourceUrl wins over url, and url alone counts for a link but not for documentation. The last
  // case gives the kind as an object with one key and a null value, which is read like the plain
  // word.
  const Case cases[] = {
      {{{"knowledgeItemType", "codeSnippet"}, {"language", "rust"}, {"format", "md"}},
       "rust",
       "NULL"},
      {{{"knowledgeItemType", "design"}, {"language", "rust"}, {"format", "md"}}, "NULL", "NULL"},
      {{{"knowledgeItemType", "note"}, {"format", "md"}}, "md", "NULL"},
      {{{"knowledgeItemType", "documentation"}, {"language", "rust"}}, "NULL", "NULL"},
      {{{"knowledgeItemType", "link"}, {"url", "https://u"}}, "NULL", "https://u"},
      {{{"knowledgeItemType", "link"}, {"url", "https://u"}, {"sourceUrl", "https://s"}},
       "NULL",
       "https://s"},
      {{{"knowledgeItemType", "documentation"}, {"url", "https://u"}}, "NULL", "NULL"},
      {{{"knowledgeItemType", {{"githubRepo", nullptr}}}, {"sourceUrl", "https://g"}},
       "NULL",
       "https://g"},
  };
  for (const auto& c : cases) {
    // A user per case keeps the lookup in create() correct, since it takes the first item of the
    // user's list.
    std::string user = fresh_user();
    std::string id = create(user, c.request);
    ASSERT_FALSE(id.empty()) << c.request.dump();
    EXPECT_EQ(stored("content_format", id), c.content_format) << c.request.dump();
    EXPECT_EQ(stored("source", id), c.source) << c.request.dump();
    // One NULL operand would turn the whole joined text into NULL, so this single comparison also
    // proves that the columns are filled. The two comparisons in it yield 1 for true: both times
    // are equal on a new row, and the tags column stays NULL because tags are kept in the metadata
    // document.
    EXPECT_EQ(stored("source_type || '|' || embedding_status || '|' || is_favourite || '|' || "
                     "(created_at = updated_at) || '|' || (tags IS NULL)",
                     id),
              "user|pending|0|1|1");
  }
}

TEST(CreateKnowledgeItem, ContentMetadataHashAndIdentifiers) {
  std::string user = fresh_user();
  std::string project = contracts::new_uuid_v7();
  KbDb db;
  db.exec(
      "INSERT INTO projects (id, user_id, name, created_at, updated_at) VALUES (?1, ?2, 'p', 1, 1)",
      {project, user});
  std::int64_t before = db::now_unix_seconds();
  std::string id = create(user, {{"knowledgeItemType", "codeSnippet"},
                                 {"title", "Snippet"},
                                 {"projectId", project},
                                 {"tags", {"a", "b"}},
                                 {"content", "fn main() {}\n\"q\""},
                                 {"language", "rust"},
                                 {"steps", {1, 2}}});
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '7');
  std::string content = stored("content", id);
  EXPECT_EQ(content,
            "{\"content\":\"fn main() {}\\n\\\"q\\\"\",\"language\":\"rust\",\"url\":null,"
            "\"format\":null,\"fileName\":null,\"sourceUrl\":null,\"version\":null,"
            "\"thumbnail\":null,\"favicon\":null,\"specification\":null}");
  EXPECT_EQ(stored("content_hash", id), digest::sha256_hex(content).substr(0, 32));
  EXPECT_EQ(
      stored("metadata", id),
      "{\"description\":null,\"tags\":[\"a\",\"b\"],\"projectName\":null,\"isStarred\":false}");
  EXPECT_EQ(stored("project_id", id), project);
  EXPECT_GE(std::stoll(stored("created_at", id)), before);

  auto item = call("get_knowledge_item", json{{"userId", user}, {"id", id}});
  ASSERT_TRUE(item.ok) << item;
  std::string head = "{\"id\":\"" + id + "\",\"userId\":\"" + user + "\",\"projectId\":\"" +
                     project + "\",\"projectName\":null,\"knowledgeItemType\":\"codeSnippet\"";
  EXPECT_EQ(item.text.substr(0, head.size()), head);
  auto parsed = item.json();
  EXPECT_EQ(parsed.size(), 18u);
  EXPECT_EQ(parsed["knowledgeItemType"], "codeSnippet");
  EXPECT_EQ(parsed["tags"], json({"a", "b"}));
  EXPECT_TRUE(parsed["description"].is_null());
  EXPECT_TRUE(parsed["projectName"].is_null());
  EXPECT_EQ(parsed["isFavourite"], false);
}

TEST(CreateKnowledgeItem, RequestErrorsReachThePage) {
  struct Case {
    const char* request;
    const char* reason;
  };
  // The first case lacks both title and tags, and the title is the one reported. Null is refused
  // for tags here, while an update accepts it as no change. The array case holds six readable
  // values and fails for its length, since the array form needs all 17.
  const Case cases[] = {
      {R"({"userId":"u","knowledgeItemType":"note"})", "missing field `title`"},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t"})", "missing field `tags`"},
      {R"({"userId":"u","knowledgeItemType":"note","title":"t","tags":null})",
       "invalid type: null, expected a sequence"},
      {R"({"userId":"u","knowledgeItemType":"gitHubRepo","title":"t","tags":[]})",
       "unknown variant `gitHubRepo`, expected one of `codeSnippet`, `documentation`, `link`, "
       "`design`, `openapi`, `note`, `githubRepo`, `runbook`"},
      {R"(["u",null,"note","t",null,[]])",
       "invalid length 6, expected struct CreateKnowledgeItemRequest with 17 elements"},
  };
  for (const auto& c : cases) {
    // The request is pasted in as text and parsed by call(), so each case reaches the command in
    // just the form written in the table.
    auto reply = call("create_knowledge_item", "{\"request\":" + std::string(c.request) + "}");
    EXPECT_EQ(reply.text, "invalid args `request` for command `create_knowledge_item`: " +
                              std::string(c.reason));
  }
  // Without a payload argument call() sends an empty object. The request key itself is then
  // missing, which gives another reason than a request that lacks a field.
  EXPECT_EQ(call("create_knowledge_item").text,
            "invalid args `request` for command `create_knowledge_item`: command "
            "create_knowledge_item missing required key request");
}

TEST(CreateKnowledgeItem, ArrayFormIsRead) {
  std::string user = fresh_user();
  // Members are read by position: user, kind, title, description and tags are the first, third,
  // fourth, fifth and sixth, and the url is the ninth. The unused places must still be there as
  // null to reach the 17 elements, so a new request field changes this array too.
  json request = json::array({user, nullptr, "link", "Array", "d", json::array({"x"}), nullptr,
                              nullptr, "https://a", nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr});
  EXPECT_EQ(call("create_knowledge_item", json{{"request", request}}).text, "null");
  auto listed = call("get_knowledge_items", json{{"userId", user}}).json();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["url"], "https://a");
  EXPECT_EQ(listed[0]["description"], "d");
}

TEST(GetAndDeleteKnowledgeItem, OnlyTheUsersOwnItem) {
  std::string owner = fresh_user();
  std::string stranger = fresh_user();
  std::string id = create(owner, {{"knowledgeItemType", "note"}});
  // Another user's item and an unknown id give the same null answer, so a caller cannot tell the
  // two apart.
  EXPECT_EQ(call("get_knowledge_item", json{{"userId", stranger}, {"id", id}}).text, "null");
  EXPECT_EQ(call("get_knowledge_item", json{{"userId", owner}, {"id", "missing"}}).text, "null");
  // A delete answers null whether or not it removed a row. Only the read that follows shows that
  // the stranger's call left the item in place and, further down, that the owner's call removed
  // it.
  EXPECT_EQ(call("delete_knowledge_item", json{{"userId", stranger}, {"id", id}}).text, "null");
  EXPECT_TRUE(call("get_knowledge_item", json{{"userId", owner}, {"id", id}}).json().is_object());
  EXPECT_EQ(call("delete_knowledge_item", json{{"userId", owner}, {"id", "missing"}}).text, "null");
  EXPECT_EQ(call("delete_knowledge_item", json{{"userId", owner}, {"id", id}}).text, "null");
  EXPECT_EQ(call("get_knowledge_item", json{{"userId", owner}, {"id", id}}).text, "null");
  EXPECT_EQ(call("get_knowledge_item", json{{"id", id}}).text,
            "invalid args `userId` for command `get_knowledge_item`: command get_knowledge_item "
            "missing required key userId");
}

TEST(GetKnowledgeItem, StoredDocumentsThatDoNotReadFailTheConversion) {
  KbDb db;
  std::string user = fresh_user();
  // Each text must be refused as a content document, even those that a lenient reader would let
  // pass: a bare null, an object with the same key twice, and an object with text after it. The
  // command payload differs on this point, as a repeated key there keeps its last value.
  const char* broken_contents[] = {"not json", "", "null", R"({"url":"a","url":"b"})", "{} x"};
  for (const char* content : broken_contents) {
    SeedItem item;
    item.user_id = user;
    item.content = content;
    seed(db, item);
    EXPECT_EQ(call("get_knowledge_item", json{{"userId", user}, {"id", item.id}}).text,
              "Failed to convert KnowledgeItemModel to KnowledgeItem")
        << content;
  }
  // Missing metadata is no error, unlike unreadable content: it reads as no tags and no
  // description. The favourite flag is set to show that isFavourite comes from the column, since
  // there is no metadata to take it from.
  SeedItem null_metadata;
  null_metadata.user_id = user;
  null_metadata.metadata = kNull;
  null_metadata.favourite = true;
  seed(db, null_metadata);
  auto item = call("get_knowledge_item", json{{"userId", user}, {"id", null_metadata.id}});
  // The comparison starts at projectName because the ids before it differ on each run.
  EXPECT_EQ(item.text.substr(item.text.find("\"projectName\"")),
            "\"projectName\":null,\"knowledgeItemType\":\"note\",\"title\":\"title\","
            "\"description\":null,\"tags\":[],\"createdAt\":1000,\"updatedAt\":1000,"
            "\"isFavourite\":true,\"content\":null,\"language\":null,\"url\":null,\"format\":null,"
            "\"sourceUrl\":null,\"version\":null,\"specification\":null}");
}

// Each test gets its own fixture object and with it a new user, so items from other tests cannot
// be mixed in.
class UpdateItem : public ::testing::Test {
 protected:
  // The row is seeded directly instead of created by the command, so tests can store documents and
  // kinds that the create command would refuse. It starts with the placeholder hash h and both
  // times at 1000, which makes later changes easy to see.
  std::string make(const std::string& kind, const std::string& content = "{}",
                   const std::string& metadata = tags_metadata({"keep"})) {
    KbDb db;
    SeedItem item;
    item.user_id = user_;
    item.kind = kind;
    item.content = content;
    item.metadata = metadata;
    seed(db, item);
    return item.id;
  }
  // The user and id are set last and replace any given in members. On success the reply holds the
  // item as it is after the update.
  Reply update(const std::string& id, json members) {
    members["userId"] = user_;
    members["id"] = id;
    return call("update_knowledge_item", json{{"request", members}});
  }
  std::string user_ = fresh_user();
};

TEST_F(UpdateItem, MergesMembersIntoTheStoredItem) {
  struct Case {
    std::string kind;
    json members;
    std::string content_format;
    std::string source;
  };
  const Case cases[] = {
      {"codeSnippet", {{"format", "md"}}, "NULL", "NULL"},
      {"link", {{"language", "go"}}, "go", "NULL"},
      {"link", {{"url", "https://u"}}, "NULL", "https://u"},
      {"documentation", {{"url", "https://u"}}, "NULL", "NULL"},
      {"documentation", {{"language", "go"}, {"format", "md"}}, "md", "NULL"},
      {"link", {{"url", "https://u"}, {"sourceUrl", "https://s"}}, "NULL", "https://s"},
      {"note", {{"sourceUrl", "https://s"}}, "NULL", "https://s"},
  };
  for (const auto& c : cases) {
    std::string id = make(c.kind);
    auto reply = update(id, c.members);
    ASSERT_TRUE(reply.ok) << reply;
    EXPECT_EQ(stored("content_format", id), c.content_format) << c.members.dump();
    EXPECT_EQ(stored("source", id), c.source) << c.members.dump();
    std::string content = stored("content", id);
    EXPECT_EQ(stored("content_hash", id), digest::sha256_hex(content).substr(0, 32));
    for (const auto& [key, value] : c.members.items()) {
      EXPECT_EQ(json::parse(content)[key], value) << key;
    }
  }
}

TEST_F(UpdateItem, TitleOnlyRewritesDocumentsCompactlyAndKeepsTheRest) {
  // Spaces and the unknown steps member make this text differ from what the commands write, so a
  // rewrite is visible even though the update leaves the content members alone.
  std::string id = make("note", R"({ "content" : "body", "steps": [1] })");
  std::int64_t before = db::now_unix_seconds();
  auto reply = update(id, {{"title", "New"}, {"projectId", "ignored"}});
  ASSERT_TRUE(reply.ok) << reply;
  auto item = reply.json();
  EXPECT_EQ(item["title"], "New");
  EXPECT_EQ(item["content"], "body");
  EXPECT_EQ(item["tags"], json({"keep"}));
  EXPECT_GE(item["updatedAt"].get<std::int64_t>(), before);
  EXPECT_EQ(std::to_string(item["updatedAt"].get<std::int64_t>()), stored("updated_at", id));
  // In SQLite || binds tighter than IS, so the whole joined text is tested for NULL. A NULL
  // project_id makes it NULL and the result 1, which shows that the projectId sent was not stored.
  EXPECT_EQ(stored("created_at || '|' || project_id IS NULL", id), "1");
  EXPECT_EQ(stored("content", id),
            "{\"content\":\"body\",\"language\":null,\"url\":null,\"format\":null,"
            "\"fileName\":null,\"sourceUrl\":null,\"version\":null,\"thumbnail\":null,"
            "\"favicon\":null,\"specification\":null}");
  // Written by this system, the content keeps its hash on a second title change.
  std::string hash = stored("content_hash", id);
  ASSERT_TRUE(update(id, {{"title", "Newer"}}).ok);
  EXPECT_EQ(stored("content_hash", id), hash);
}

TEST_F(UpdateItem, MetadataMembers) {
  std::string id = make("note");
  // Null tags mean no change, so keep survives. The star goes into the metadata document only; the
  // is_favourite column, which isFavourite reports, stays 0.
  auto starred = update(id, {{"isStarred", true}, {"tags", nullptr}, {"description", "d"}});
  ASSERT_TRUE(starred.ok) << starred;
  EXPECT_EQ(starred.json()["isFavourite"], false);
  EXPECT_EQ(starred.json()["tags"], json({"keep"}));
  EXPECT_EQ(stored("metadata", id),
            "{\"description\":\"d\",\"tags\":[\"keep\"],\"projectName\":null,\"isStarred\":true}");
  EXPECT_EQ(stored("is_favourite", id), "0");
  // An empty list does clear the tags, unlike null. The description and the star from the first
  // update must survive, as members that are not sent keep their stored values.
  ASSERT_TRUE(update(id, {{"tags", json::array()}}).ok);
  EXPECT_EQ(stored("metadata", id),
            "{\"description\":\"d\",\"tags\":[],\"projectName\":null,\"isStarred\":true}");

  std::string bare = make("note", "{}", kNull);
  // An update without members still writes the row: metadata that was NULL becomes a full document
  // with default values.
  ASSERT_TRUE(update(bare, json::object()).ok);
  EXPECT_EQ(stored("metadata", bare),
            "{\"description\":null,\"tags\":[],\"projectName\":null,\"isStarred\":false}");
}

TEST_F(UpdateItem, Failures) {
  std::string id = make("note");
  // An array is valid JSON but not a content document. In the same way an empty object is accepted
  // as content but not as metadata, where the update fails although NULL metadata would pass.
  std::string broken_content = make("note", "[]");
  std::string broken_metadata = make("note", "{}", "{}");
  EXPECT_EQ(update("missing", {{"title", "x"}}).text, "knowledge item not found");
  // A foreign user gets the same error as for an unknown id, and the title read next shows that
  // nothing was written.
  EXPECT_EQ(call("update_knowledge_item",
                 json{{"request", {{"userId", fresh_user()}, {"id", id}, {"title", "x"}}}})
                .text,
            "knowledge item not found");
  EXPECT_EQ(stored("title", id), "title");
  EXPECT_EQ(update(broken_content, {{"title", "x"}}).text,
            "Failed to apply updates to knowledge item.");
  EXPECT_EQ(update(broken_metadata, {{"title", "x"}}).text,
            "Failed to apply updates to knowledge item.");
  EXPECT_EQ(stored("title", broken_content), "title");
  EXPECT_EQ(update(id, {{"isStarred", "yes"}}).text,
            "invalid args `request` for command `update_knowledge_item`: invalid type: string "
            "\"yes\", expected a boolean");
  // The kind word is checked only when the merged row is converted, after the write.
  std::string odd_kind = make("CodeSnippet");
  EXPECT_EQ(update(odd_kind, {{"title", "x"}}).text,
            "Failed to convert KnowledgeItemModel to KnowledgeItem");
  // An error reply therefore does not prove that the row is unchanged: the new title is stored.
  EXPECT_EQ(stored("title", odd_kind), "x");
}

TEST(ToggleFavourite, FlipsOnlyTheFlagOfTheUsersItem) {
  std::string user = fresh_user();
  std::string id = create(user, {{"knowledgeItemType", "note"}, {"content", "c"}});
  KbDb db;
  // The old time is forced to 5 so that a new one shows at once; within the same second the toggle
  // could otherwise write the value already there.
  db.exec("UPDATE knowledge_items SET updated_at = 5 WHERE id = ?1", {id});
  std::string hash = stored("content_hash", id);
  std::string content = stored("content", id);
  auto toggle = [&](const std::string& as) {
    return call("toggle_knowledge_item_as_favourite", json{{"userId", as}, {"id", id}});
  };
  EXPECT_EQ(toggle(user).text, "null");
  EXPECT_EQ(stored("is_favourite", id), "1");
  EXPECT_NE(stored("updated_at", id), "5");
  // Unlike get and delete, which answer null, a toggle on another user's item is an error. The
  // flag must stay at 1 after it.
  EXPECT_EQ(toggle(fresh_user()).text, "knowledge item not found");
  EXPECT_EQ(stored("is_favourite", id), "1");
  // The second call brings the flag back to 0, so the command flips the stored value and does not
  // just set it.
  EXPECT_EQ(toggle(user).text, "null");
  EXPECT_EQ(stored("is_favourite", id), "0");
  EXPECT_EQ(stored("content_hash", id), hash);
  EXPECT_EQ(stored("content", id), content);
}

TEST(KnowledgeItemWithFile, FileMembersOrNull) {
  KbDb db;
  std::string user = fresh_user();
  std::string file_id = contracts::new_uuid_v7();
  db.exec(
      "INSERT INTO files (id, original_name, file_path, file_type, file_size, mime_type, hash, "
      "created_at, updated_at, sync_status, cloud_url) VALUES (?1, 'a.png', '/x/a.png', 'image', "
      "7, NULL, 'h', 3, 3, 'pending', NULL)",
      {file_id});
  SeedItem with_file;
  with_file.user_id = user;
  with_file.file_id = file_id;
  seed(db, with_file);
  SeedItem without_file;
  without_file.user_id = user;
  seed(db, without_file);
  SeedItem dangling;
  dangling.user_id = user;
  seed(db, dangling);
  // The link to a missing file can be stored only with foreign key checks off. SQLite keeps this
  // setting per connection, so the commands' own connections are not affected. The item is seeded
  // without a file first and then pointed at an id that has no row.
  db.exec("PRAGMA foreign_keys = OFF");
  db.exec("UPDATE knowledge_items SET file_id = 'gone' WHERE id = ?1", {dangling.id});

  auto get = [&](const std::string& as, const std::string& id) {
    return call("get_knowledge_item_with_file", json{{"userId", as}, {"id", id}});
  };
  auto reply = get(user, with_file.id);
  ASSERT_TRUE(reply.ok) << reply;
  auto item = call("get_knowledge_item", json{{"userId", user}, {"id", with_file.id}});
  // The item part must match the answer of get_knowledge_item byte for byte, so both commands have
  // to write an item in the same way.
  EXPECT_EQ(reply.text,
            "{\"knowledgeItem\":" + item.text + ",\"file\":{\"id\":\"" + file_id +
                "\",\"originalName\":\"a.png\",\"filePath\":\"/x/a.png\","
                "\"fileType\":\"image\",\"fileSize\":7,\"mimeType\":null,\"hash\":\"h\","
                "\"createdAt\":3,\"updatedAt\":3,\"syncStatus\":\"pending\","
                "\"cloudUrl\":null}}");
  EXPECT_TRUE(get(user, without_file.id).json()["file"].is_null());
  // Reading a missing key from parsed JSON would also give null, so the text is compared to prove
  // that the file member is really sent.
  EXPECT_EQ(get(user, without_file.id).text,
            "{\"knowledgeItem\":" +
                call("get_knowledge_item", json{{"userId", user}, {"id", without_file.id}}).text +
                ",\"file\":null}");
  // A file id without a row is treated like no file: the item still arrives and file is null.
  EXPECT_TRUE(get(user, dangling.id).json()["file"].is_null());
  // When the item itself is not found for this user, the whole answer is null, not an object with
  // null members.
  EXPECT_EQ(get(fresh_user(), with_file.id).text, "null");
  EXPECT_EQ(get(user, "missing").text, "null");
}

}  // namespace
}  // namespace quillmark::testing
