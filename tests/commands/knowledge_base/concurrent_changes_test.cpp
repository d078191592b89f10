// Calls that change one row at the same moment, each on its own connection: every change
// that is acknowledged stands, because each call's lookup and write are one transaction.

#include <fstream>

#include "kb_harness.h"

namespace quillmark::testing {
namespace {

using nlohmann::json;

std::string stored_item(const std::string& column, const std::string& id) {
  KbDb db;
  return db.scalar("SELECT " + column + " FROM knowledge_items WHERE id = ?1", {id});
}

TEST(ConcurrentChanges, EveryToggleOfOneStarStands) {
  KbDb db;
  for (int round = 0; round < 3; ++round) {
    SeedItem item;
    item.user_id = fresh_user();
    seed(db, item);
    const json toggle{{"userId", item.user_id}, {"id", item.id}};
    std::vector<std::pair<std::string, json>> calls(51,
                                                    {"toggle_knowledge_item_as_favourite", toggle});
    for (const Reply& reply : call_together(calls)) EXPECT_EQ(reply.text, "null");
    EXPECT_EQ(stored_item("is_favourite", item.id), "1") << "51 flips of a flag that was off";
  }
}

TEST(ConcurrentChanges, AnUpdateBesideTogglesKeepsItsTitle) {
  KbDb db;
  SeedItem item;
  item.user_id = fresh_user();
  seed(db, item);
  const json toggle{{"userId", item.user_id}, {"id", item.id}};
  std::vector<std::pair<std::string, json>> calls(10,
                                                  {"toggle_knowledge_item_as_favourite", toggle});
  calls.insert(calls.begin() + 5,
               {"update_knowledge_item",
                json{{"request", {{"userId", item.user_id}, {"id", item.id}, {"title", "New"}}}}});
  auto answers = call_together(calls);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(answers[i].ok) << i << ": " << answers[i];
    if (i != 5) {
      EXPECT_EQ(answers[i].text, "null") << i;
    }
  }
  EXPECT_EQ(answers[5].json()["title"], "New");
  EXPECT_EQ(stored_item("title", item.id), "New");
  EXPECT_EQ(stored_item("is_favourite", item.id), "0") << "10 flips of a flag that was off";
}

// Renames of one project at once wait for each other instead of failing for the lock.
TEST(ConcurrentChanges, ProjectUpdatesAtOnceAllSucceed) {
  std::string user = fresh_user();
  ASSERT_EQ(call("create_project", json{{"request", {{"userId", user}, {"name", "n"}}}}).text,
            "null");
  std::string id = call("get_projects", json{{"userId", user}}).json()[0]["id"];
  std::vector<std::pair<std::string, json>> calls;
  for (int i = 0; i < 30; ++i) {
    calls.push_back(
        {"update_project",
         json{{"userId", user}, {"request", {{"id", id}, {"name", "n" + std::to_string(i)}}}}});
  }
  for (const Reply& reply : call_together(calls)) EXPECT_EQ(reply.text, "null");
  KbDb db;
  std::string name = db.scalar("SELECT name FROM projects WHERE id = ?1", {id});
  EXPECT_TRUE(name.starts_with("n") && name != "n") << name;
}

// Of the calls deleting one stored file at once, the first deletes it and the others find
// no file, as they would one after the other.
TEST(ConcurrentChanges, OneFileIsDeletedOnce) {
  auto source = KbEnvironment::get().data_home().parent_path() / ("source-" + fresh_user());
  std::ofstream(source) << "bytes";
  auto added =
      call("add_file", json{{"request", {{"filePath", source}, {"originalName", "a.txt"}}}});
  ASSERT_TRUE(added.ok) << added;
  std::string id = added.json();
  std::string copy = call("get_file", json{{"fileId", id}}).json()["file_path"];
  std::vector<std::pair<std::string, json>> calls(8, {"delete_file", json{{"fileId", id}}});
  int deleted = 0;
  for (const Reply& reply : call_together(calls)) {
    if (reply.text == "null") {
      ++deleted;
    } else {
      EXPECT_EQ(reply.text, "File not found with id: " + id);
    }
  }
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(std::filesystem::exists(copy));
  std::filesystem::remove(source);
}

}  // namespace
}  // namespace quillmark::testing
