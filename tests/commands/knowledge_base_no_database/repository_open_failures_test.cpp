// Every command answers its own text when its repository cannot be opened.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "commands/files/register.h"
#include "commands/knowledge_item/register.h"
#include "commands/projects/register.h"
#include "dispatch/command_table.h"
#include "support/answer.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

std::string answer(const dispatch::CommandTable& table, const std::string& command,
                   const std::string& payload) {
  shell::Invoke invoke;
  invoke.command = command;
  invoke.payload = nlohmann::json::parse(payload);
  auto response = testing::answer_of(std::move(invoke), [&table](shell::Invoke&& call) {
    return table.dispatch(std::move(call));
  });
  return response ? response->text : "not dispatched";
}

TEST(RepositoryOpenFailures, EachCommandAnswersItsOwnText) {
  std::string pattern = (fs::temp_directory_path() / "qm-kb-nodb-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the folder, so root may be taken from pattern
  // only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path root = pattern;
  // Must be set before add_file runs: its copy then lands below the temporary root, where the end
  // of the test counts it, and not in the user's own data folder.
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  // The folder of the database file does not exist, so SQLite cannot create the file.
  const db::DatabaseLocation missing{root / "missing" / "quillmark.sqlite"};
  // add_file needs a readable source to get as far as opening the repository. The temporary stream
  // is closed, and so flushed, at the end of this statement.
  std::ofstream(root / "source.txt") << "x";

  // One table serves all three groups of commands, and each group gets the same location that
  // cannot be opened.
  dispatch::CommandTable table;
  commands::register_knowledge_item_commands(table, missing);
  commands::register_projects_commands(table, missing);
  commands::register_files_commands(table, missing);

  const std::string item = "Failed to initialize knowledge item repository";
  const std::string project = "Failed to initialize project repository";
  const std::string create_item =
      R"({"request":{"userId":"u","knowledgeItemType":"note","title":"t","tags":[]}})";
  // Each payload carries the arguments its command requires. With one missing, the answer would be
  // about the arguments and the repository would not be reached.
  const struct {
    const char* command;
    std::string payload;
    std::string error;
  } cases[] = {
      {"get_knowledge_items", R"({"userId":"u"})", item},
      {"get_knowledge_items_count", R"({"userId":"u"})", item},
      {"get_knowledge_items_by_embedding_status", R"({"userId":"u","status":"pending"})", item},
      {"get_knowledge_item", R"({"userId":"u","id":"i"})", item},
      {"get_knowledge_item_with_file", R"({"userId":"u","id":"i"})", item},
      {"create_knowledge_item", create_item, item},
      {"update_knowledge_item", R"({"request":{"userId":"u","id":"i"}})", item},
      {"delete_knowledge_item", R"({"userId":"u","id":"i"})", item},
      {"toggle_knowledge_item_as_favourite", R"({"userId":"u","id":"i"})", item},
      {"get_projects", R"({"userId":"u"})", project},
      {"get_project", R"({"userId":"u","id":"i"})", project},
      {"create_project", R"({"request":{"userId":"u","name":"n"}})", project},
      {"update_project", R"({"userId":"u","request":{"id":"i","name":"n"}})", project},
      {"delete_project", R"({"userId":"u","request":{"id":"i"}})", project},
      {"get_file", R"({"fileId":"f"})", "Failed to intialise file repository"},
      {"delete_file", R"({"fileId":"f"})", "Failed to initialise file repository"},
      {"add_file",
       R"({"request":{"filePath":")" + (root / "source.txt").string() + R"(","originalName":"s"}})",
       "Failed to intialise file repository"},
  };
  // The command name is added to a failure, since many cases expect the same text.
  for (const auto& c : cases) EXPECT_EQ(answer(table, c.command, c.payload), c.error) << c.command;
  // add_file stored its copy before it found out; the copy stays.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "data/com.quillmark.app/files/documents"),
                          fs::directory_iterator()),
            1);
  // The source file and the stored copy both lie below root, so this removes them together.
  fs::remove_all(root);
}

}  // namespace
}  // namespace quillmark
