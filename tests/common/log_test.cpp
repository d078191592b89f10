#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/fatal.h"
#include "common/log.h"
#include "common/log_writer.h"

namespace quillmark::log {
namespace {

namespace fs = std::filesystem;

TEST(Log, LineFormatIsUtcWithTargetAndLevel) {
  using namespace std::chrono;
  // 2026-12-19 00:53:32 UTC
  auto when = system_clock::time_point(seconds(1797641612));
  EXPECT_EQ(format_line(Level::Info, "db::connection", "Database path: /x", when),
            "[2026-12-19][00:53:32][db::connection][INFO] Database path: /x");
  // An empty message still leaves the space after the level.
  EXPECT_EQ(format_line(Level::Error, "quillmark", "", when),
            "[2026-12-19][00:53:32][quillmark][ERROR] ");
  const std::pair<Level, const char*> levels[] = {{Level::Error, "ERROR"},
                                                  {Level::Warn, "WARN"},
                                                  {Level::Info, "INFO"},
                                                  {Level::Debug, "DEBUG"},
                                                  {Level::Trace, "TRACE"}};
  for (auto [level, name] : levels) EXPECT_EQ(level_name(level), name);
}

TEST(Log, KeepOneRotationAtTheLimit) {
  auto dir = fs::temp_directory_path() / ("qm-log-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (std::uintmax_t size : {std::uintmax_t{40000}, std::uintmax_t{40001}}) {
    auto file = dir / "Quillmark.log";
    std::ofstream(file, std::ios::binary) << std::string(size, 'x');
    ASSERT_TRUE(rotate_keep_one(file).ok());
    EXPECT_EQ(fs::exists(file), size <= kMaxFileSize) << size;
    if (fs::exists(file)) {
      EXPECT_EQ(fs::file_size(file), size);
    }
  }
  EXPECT_TRUE(rotate_keep_one(dir / "missing.log").ok());
  fs::remove_all(dir);
}

// The vector is read without a lock or a flush, so the test relies on remove_sink() returning only
// after the earlier record was delivered. Exactly two lines also prove that the later record
// reached neither sink.
TEST(Log, SinksReceiveEveryRecordInOrder) {
  std::vector<std::string> lines;
  int first = add_sink([&](std::string_view line) { lines.emplace_back("a" + std::string(line)); });
  int second =
      add_sink([&](std::string_view line) { lines.emplace_back("b" + std::string(line)); });
  warn("commands::api_keys", "hello");
  remove_sink(first);
  remove_sink(second);
  info("x", "dropped");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 1), "a");
  EXPECT_NE(lines[1].find("[commands::api_keys][WARN] hello"), std::string::npos);
}

// Writes `per_thread` records from each of `threads` threads at once: "w<thread> <n>".
void write_burst(int threads, int per_thread) {
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t) {
    // The thread number is captured by value, since the loop changes t while the threads run.
    writers.emplace_back([t, per_thread] {
      for (int n = 0; n < per_thread; ++n) {
        info("burst", "w" + std::to_string(t) + " " + std::to_string(n));
      }
    });
  }
  // Every record has been logged once this returns, so a flush() after it covers the whole burst.
  for (auto& writer : writers) writer.join();
}

// The burst's messages in `lines` (other lines skipped), and whether each writer's records
// came complete and in its own order.
struct BurstCheck {
  std::vector<std::string> messages;
  bool complete_and_in_order = true;
};
// next[t] holds the number expected from writer t. With 0, 1, 3 the last record meets an expected
// 2 and clears the flag. Records missing at the end leave no such gap, so the final loop compares
// each count with per_thread.
BurstCheck check_burst(const std::vector<std::string>& lines, int threads, int per_thread) {
  BurstCheck check;
  std::vector<int> next(threads, 0);
  for (const auto& line : lines) {
    auto at = line.find("[burst][INFO] ");
    if (at == std::string::npos) continue;
    // 14 is the length of the "[burst][INFO] " marker.
    std::string message = line.substr(at + 14);
    check.messages.push_back(message);
    // For "w3 17" stoi reads "3 17" and stops at the space, giving writer 3; the number after the
    // space gives record 17.
    int t = std::stoi(message.substr(1));
    int n = std::stoi(message.substr(message.find(' ') + 1));
    if (next[t] != n) check.complete_and_in_order = false;
    next[t] = n + 1;
  }
  for (int count : next) {
    if (count != per_thread) check.complete_and_in_order = false;
  }
  return check;
}

std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Log, BurstFromManyThreadsArrivesCompleteAndInOrder) {
  // More records than the queue holds, so writers also wait for room.
  constexpr int kThreads = 6;
  const int per_thread = static_cast<int>(detail::kQueueCapacity);
  std::mutex mutex;
  std::vector<std::string> lines;
  int flushes = 0;
  // The first callback takes each line, the second runs when the sinks are flushed.
  int id = add_sink(
      [&](std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
      },
      [&] { ++flushes; });
  write_burst(kThreads, per_thread);
  // Without this, records still in the queue would be missing from the check.
  flush();
  std::lock_guard lock(mutex);
  auto check = check_burst(lines, kThreads, per_thread);
  EXPECT_EQ(check.messages.size(), std::size_t{kThreads} * per_thread);
  EXPECT_TRUE(check.complete_and_in_order);
  EXPECT_GT(flushes, 0);
  remove_sink(id);
}

// A fatal stop right after a burst, in a child process with the program's own sinks and
// standard output going to a file: the log file has every record in each writer's order,
// and standard output has each of them twice in a row, in the file's order, with a plain
// line where it was printed.
TEST(LogDeathTest, FatalStopKeepsEveryRecordOnEverySink) {
  auto dir = fs::temp_directory_path() / ("qm-log-fatal-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out_file = dir / "stdout.txt";
  constexpr int kThreads = 4;
  constexpr int kPerThread = 5000;
  // The parent's writer runs already, so the forked child must make its own.
  {
    int id = add_sink([](std::string_view) {});
    info("mark", "parent");
    remove_sink(id);
  }
  // The fast style only forks, so the child inherits the parent's memory but not its writer
  // thread, which is the case under test.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The child must exit with 101 and print exactly "stopped" and a newline on standard error.
  // Codes 3 and 4 tell a failed setup apart from a wrong fatal stop.
  EXPECT_EXIT(
      {
        if (!std::freopen(out_file.c_str(), "w", stdout)) std::_Exit(3);
        if (!start_standard_sinks(dir / "logs", "Quillmark")) std::_Exit(4);
        info("mark", "before");
        print_line("Plain line");
        write_burst(kThreads, kPerThread);
        fatal("stopped");
      },
      ::testing::ExitedWithCode(101), "^stopped\n$");

  // The child wrote this file; the parent reads it after the child has exited, so only what
  // fatal() got out is there.
  auto file_lines = read_lines(dir / "logs" / "Quillmark.log");
  auto file_check = check_burst(file_lines, kThreads, kPerThread);
  EXPECT_EQ(file_check.messages.size(), std::size_t{kThreads} * kPerThread);
  EXPECT_TRUE(file_check.complete_and_in_order);

  auto out_lines = read_lines(out_file);
  // The three lines indexed below must exist, or the test stops here.
  ASSERT_GE(out_lines.size(), 3u);
  EXPECT_NE(out_lines[0].find("[mark][INFO] before"), std::string::npos);
  EXPECT_EQ(out_lines[1], out_lines[0]);
  EXPECT_EQ(out_lines[2], "Plain line");
  std::vector<std::string> once;
  // Three leading lines plus pairs make an odd count, 3 + 2 * 20000 = 40003 for the burst alone.
  // An even count means half a pair, which the loop below would skip unnoticed.
  bool doubled = out_lines.size() % 2 == 1;
  for (std::size_t i = 3; i + 1 < out_lines.size(); i += 2) {
    if (out_lines[i] != out_lines[i + 1]) doubled = false;
    once.push_back(out_lines[i]);
  }
  EXPECT_TRUE(doubled);
  // Comparing whole message lists also pins the order between writers, which check_burst does not
  // look at.
  EXPECT_EQ(check_burst(once, kThreads, kPerThread).messages, file_check.messages);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillmark::log
