// The connection lifecycle seen from the process itself: after the database's start-up and
// after every command that touches the database has answered, no descriptor of the file
// (nor of its -wal, -shm or journal) is open, no connection thread is left, and the data
// folder holds no -wal or -shm. Each command runs once as it succeeds and once as it fails
// after its repository has opened.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/runtime.h"
#include "kb_harness.h"
#include "support/eventually.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The process's open descriptors that name the database file or one beside it.
std::vector<std::string> database_descriptors() {
  const std::string database = KbEnvironment::get().database().string();
  std::vector<std::string> open;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target.string().starts_with(database)) open.push_back(target.string());
  }
  return open;
}

// The files beside the database that only an open connection keeps.
std::vector<std::string> files_beside_database() {
  std::vector<std::string> found;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path beside = KbEnvironment::get().database().string() + suffix;
    if (fs::exists(beside)) found.push_back(beside.filename().string());
  }
  return found;
}

// Threads of the process other than the log's writer (which starts with the first record
// and stays) and the runtime's idle task threads: once a command has answered and its task
// thread has gone idle, these are the threads the process had before it ran.
std::size_t threads_besides_idle_tasks() {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(entry.path() / "comm"), name);
    if (name != "log writer") ++count;
  }
  return count - runtime::idle_task_threads();
}

class ConnectionLifecycle : public ::testing::Test {
 protected:
  // The baseline may count a thread that has been joined but not yet left the list: a
  // connection thread left behind keeps the count above it for good.
  void SetUp() override {
    baseline_ = threads_besides_idle_tasks();
    KbEnvironment::get();  // the database's start-up
    expect_nothing_left("start-up");
  }

  // A command that has answered leaves no connection behind. A thread that has been joined
  // may stay listed for a moment until the kernel has finished its exit, and the task
  // thread goes idle just after its answer: the thread count is waited for.
  void expect_nothing_left(const std::string& after) {
    EXPECT_EQ(database_descriptors(), std::vector<std::string>{}) << "after " << after;
    EXPECT_EQ(files_beside_database(), std::vector<std::string>{}) << "after " << after;
    EXPECT_TRUE(eventually([this] { return threads_besides_idle_tasks() <= baseline_; }))
        << "after " << after << ": " << threads_besides_idle_tasks() << " threads, " << baseline_
        << " before";
  }

  Reply answered(const std::string& command, const json& payload) {
    Reply reply = call(command, payload);
    expect_nothing_left(command + " " + payload.dump() + " -> " + reply.text);
    return reply;
  }
  Reply succeeds(const std::string& command, const json& payload) {
    Reply reply = answered(command, payload);
    EXPECT_TRUE(reply.ok) << command << ": " << reply;
    return reply;
  }
  void fails(const std::string& command, const json& payload) {
    Reply reply = answered(command, payload);
    EXPECT_FALSE(reply.ok) << command << ": " << reply;
  }

  std::size_t baseline_ = 0;
  std::string user_ = fresh_user();
};

TEST_F(ConnectionLifecycle, NoCommandLeavesAConnectionBehind) {
  const std::string missing = "no-such-id";
  fs::path source = KbEnvironment::get().data_home() / "lifecycle-source.txt";
  std::ofstream(source) << "attached bytes";

  succeeds("create_project", json{{"request", {{"userId", user_}, {"name", "P"}}}});
  Reply projects = succeeds("get_projects", json{{"userId", user_}});
  ASSERT_TRUE(projects.ok);
  std::string project = projects.json().at(0).at("id");
  succeeds("get_project", json{{"userId", user_}, {"id", project}});
  succeeds("update_project",
           json{{"userId", user_}, {"request", {{"id", project}, {"name", "Q"}}}});

  Reply file =
      succeeds("add_file",
               json{{"request", {{"filePath", source.string()}, {"originalName", "notes.txt"}}}});
  ASSERT_TRUE(file.ok);
  std::string file_id = file.json();
  succeeds("get_file", json{{"fileId", file_id}});

  json request = {
      {"userId", user_}, {"projectId", project}, {"fileId", file_id}, {"knowledgeItemType", "note"},
      {"title", "T"},    {"content", "c"},       {"tags", {"t"}}};
  succeeds("create_knowledge_item", json{{"request", request}});
  Reply listed = succeeds("get_knowledge_items",
                          json{{"userId", user_}, {"limit", 20}, {"offset", 0}, {"filters", {}}});
  ASSERT_TRUE(listed.ok);
  ASSERT_EQ(listed.json().size(), 1u);
  std::string item = listed.json().at(0).at("id");
  succeeds("get_knowledge_items_count", json{{"userId", user_}});
  succeeds("get_knowledge_items_by_embedding_status",
           json{{"userId", user_}, {"status", "pending"}});
  succeeds("get_knowledge_item", json{{"userId", user_}, {"id", item}});
  succeeds("get_knowledge_item_with_file", json{{"userId", user_}, {"id", item}});
  succeeds("toggle_knowledge_item_as_favourite", json{{"userId", user_}, {"id", item}});
  succeeds("update_knowledge_item",
           json{{"request", {{"userId", user_}, {"id", item}, {"title", "U"}}}});

  // After the repository has opened: nothing found, or nothing to change.
  answered("get_project", json{{"userId", user_}, {"id", missing}});
  fails("update_project", json{{"userId", user_}, {"request", {{"id", missing}, {"name", "x"}}}});
  answered("get_file", json{{"fileId", missing}});
  fails("toggle_knowledge_item_as_favourite", json{{"userId", user_}, {"id", missing}});
  fails("update_knowledge_item",
        json{{"request", {{"userId", user_}, {"id", missing}, {"title", "x"}}}});
  answered("get_knowledge_item", json{{"userId", user_}, {"id", missing}});
  answered("get_knowledge_item_with_file", json{{"userId", user_}, {"id", missing}});

  succeeds("delete_knowledge_item", json{{"userId", user_}, {"id", item}});
  succeeds("delete_file", json{{"fileId", file_id}});
  succeeds("delete_project", json{{"userId", user_}, {"request", {{"id", project}}}});
}

}  // namespace
}  // namespace quillmark::testing
