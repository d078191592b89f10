#include "db/connection/held_file.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "db/connection/connection.h"
#include "db/connection/lent_thread.h"
#include "db/utils/statement.h"
#include "db_test_support.h"

extern char** environ;

namespace quillmark::db {
namespace {

using testing::TempDir;

struct Ran {
  int exit_code = -1;
  std::string out;
};

// Runs the second process `sqlite_exec file sql` and collects its standard output and
// standard error.
Ran sqlite_exec(const std::filesystem::path& file, const std::string& sql) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::string program = QM_SQLITE_EXEC;
  std::string path = file.string();
  std::vector<char*> argv{program.data(), path.data(), const_cast<char*>(sql.c_str()), nullptr};
  pid_t pid = 0;
  int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  Ran ran;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    ran.out.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  if (failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    ran.exit_code = WEXITSTATUS(status);
  }
  return ran;
}

// Waits until every connection of this process opened through open_connection has closed.
void wait_for_connections_to_close() {
  while (detail::lent_threads() != 0) std::this_thread::yield();
}

TEST(HeldFileTest, AnotherProcessReadsAndWritesTheHeldFile) {
  TempDir dir;
  auto file = dir.path() / "quillmark.sqlite";
  auto wal = file.string() + "-wal";
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(prepare_database_file(file).ok());
  ::testing::internal::GetCapturedStdout();
  wait_for_connections_to_close();
  auto held = HeldFile::open(file);
  ASSERT_TRUE(held.ok()) << held.error().chain();
  hold_database_file(std::move(*held));

  {
    auto command = open_connection(file);
    ASSERT_TRUE(command.ok()) << command.error().chain();
    ASSERT_TRUE(command
                    ->call([](sqlite3* db) -> Status {
                      return execute_batch(
                          db, "INSERT INTO projects VALUES ('p1', 'u', 'Kept', NULL, NULL, 1, 2)");
                    })
                    .ok());
  }
  wait_for_connections_to_close();
  // The command's close was not the file's last: its row is still in the log, unmerged.
  EXPECT_TRUE(std::filesystem::exists(wal));

  // No busy timeout in the second process: any lock in its way fails at once.
  Ran read = sqlite_exec(file, "SELECT name FROM projects");
  EXPECT_EQ(read.exit_code, 0) << read.out;
  EXPECT_EQ(read.out, "Kept\n");
  Ran write = sqlite_exec(file, "UPDATE projects SET name = 'Renamed'");
  EXPECT_EQ(write.exit_code, 0) << write.out;
  EXPECT_EQ(testing::RawDb(file).scalar("SELECT name FROM projects"), "Renamed");

  // Released as the program ends, it is the last to close: the log is merged and removed.
  release_database_file();
  EXPECT_FALSE(std::filesystem::exists(wal));
}

}  // namespace
}  // namespace quillmark::db
