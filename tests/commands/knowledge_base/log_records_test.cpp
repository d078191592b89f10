// The repositories' log records: targets, the statement texts and the result lines.

#include <mutex>

#include "common/log.h"
#include "db/repositories/knowledge_items_repository.h"
#include "kb_harness.h"

namespace quillmark::testing {
namespace {

using nlohmann::json;

// Records what the logger writes while one command runs. The sink copies every string_view into
// lines_ under mutex_, since a view need not outlive the callback and the logger may write from
// another thread.
class LogRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    KbEnvironment::get();  // its start-up records are not the calls'
    // The lambda holds this, so TearDown must remove the sink before the fixture is destroyed.
    sink_ = log::add_sink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  void TearDown() override { log::remove_sink(sink_); }

  // The records of one call, with their "[date][time]" prefix cut off.
  std::vector<std::string> during(const std::string& command, const json& payload) {
    log::flush();  // records of earlier calls are not this one's
    {
      // The lock has its own scope so that the mutex is free again before the command runs. The
      // sink needs the same mutex, which is not recursive.
      std::lock_guard lock(mutex_);
      lines_.clear();
    }
    // The reply is kept in last_, so a test can check the answer and the records of the same call.
    last_ = call(command, payload);
    // Waits for the call's own records to reach the sink. Without it the copy below could miss the
    // last ones.
    log::flush();
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // With a ten-character date, the "][" between date and time is at index 11. A search from 12
    // skips it and finds the one after the time, and the +1 drops the "]", leaving
    // "[target][LEVEL] text".
    for (const auto& line : lines_) out.push_back(line.substr(line.find("][", 12) + 1));
    return out;
  }

  int sink_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  Reply last_;
};

TEST_F(LogRecords, ListCountAndProjectWrites) {
  std::string user = fresh_user();
  const std::string items = "[db::repositories::knowledge_items_repository][DEBUG] ";
  // Whole lists are compared, so an extra, missing or reordered record fails too. The limit shows
  // as Some(20) in the first record but only as a placeholder in the statement, where values are
  // bound.
  EXPECT_EQ(during("get_knowledge_items",
                   json{{"userId", user}, {"limit", 20}, {"filters", {{"isFavourite", true}}}}),
            (std::vector<std::string>{
                items + "Attempting to find many knowledge_items for user: " + user +
                    " with limit: Some(20), offset: None and filters: Some(KnowledgeItemFilters "
                    "{ knowledge_item_type: None, is_favourite: Some(true), project_id: None, "
                    "sort_order: None, filter_type: None, tags: None })",
                items + "Executing query: " + std::string(db::kKnowledgeItemsBaseSelect) +
                    " WHERE user_id = ? AND is_favourite = ? ORDER BY updated_at DESC LIMIT ?",
                items + "Successfully retrieved 0 knowledge_items",
            }));
  EXPECT_EQ(during("get_knowledge_items_count", json{{"userId", user}}),
            (std::vector<std::string>{
                items + "Attempting to count total number of knowledge_items for user: " + user,
                items + "Executing query: SELECT COUNT(*) FROM knowledge_items WHERE user_id = ?1",
            }));

  const std::string projects = "[db::repositories::projects_repository][DEBUG] ";
  auto created = during("create_project", json{{"request", {{"userId", user}, {"name", "n"}}}});
  ASSERT_EQ(created.size(), 2u);
  // Only the start is compared, because the dumped model goes on with values made during the call,
  // such as the new id.
  EXPECT_TRUE(created[0].starts_with(projects + "Attempting to insert project: ProjectModel {\n"))
      << created[0];
  EXPECT_EQ(created[1], projects + "Insert successful, 1 rows affectd");
  // An offset without a limit is not applied, and the third record says so. at() throws if there
  // are fewer than three.
  EXPECT_EQ(during("get_projects", json{{"userId", user}, {"offset", 3}}).at(2),
            projects + "Querying without limit or offset");
  // Deleting an unknown id still counts as a success, with 0 rows.
  EXPECT_EQ(during("delete_project", json{{"userId", user}, {"request", {{"id", "none"}}}}).back(),
            projects + "Project deletion successful, 0 rows affected");
}

TEST_F(LogRecords, AFailedWriteLogsTheSqliteErrorOnce) {
  KbDb db;
  // RAISE(ABORT) makes SQLite reject the insert with a text the test can look for. The WHEN clause
  // leaves inserts with other titles alone.
  db.exec(
      "CREATE TRIGGER refuse_items BEFORE INSERT ON knowledge_items "
      "WHEN NEW.title = 'refused' BEGIN SELECT RAISE(ABORT, 'not this one'); END");
  std::string user = fresh_user();
  auto records = during("create_knowledge_item", json{{"request",
                                                       {{"userId", user},
                                                        {"knowledgeItemType", "note"},
                                                        {"title", "refused"},
                                                        {"tags", json::array()}}}});
  // Dropped before the assertions, because a failed ASSERT returns at once and would leave the
  // trigger in the database file for later tests.
  db.exec("DROP TRIGGER refuse_items");
  EXPECT_EQ(last_.text, "Failed to insert knowledge item into database");
  // One record for the attempt and one for the error. Logging the same failure at a second level
  // would make three.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].find("Attempting to insert knowledge_item: KnowledgeItemModel {") !=
              std::string::npos);
  EXPECT_TRUE(records[1].starts_with(
      "[db::repositories::knowledge_items_repository][ERROR] Raw Sqlite error: "))
      << records[1];
  // The SQLite text appears in the log, while the reply above carries only the general message.
  EXPECT_NE(records[1].find("not this one"), std::string::npos);
}

}  // namespace
}  // namespace quillmark::testing
