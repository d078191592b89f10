#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/log.h"

namespace quillmark::log {
namespace {

namespace fs = std::filesystem;

TEST(Log, LineFormatIsUtcWithTargetAndLevel) {
  using namespace std::chrono;
  // 2026-12-19 00:53:32 UTC
  auto when = system_clock::time_point(seconds(1797641612));
  EXPECT_EQ(format_line(Level::Info, "db::connection", "Database path: /x", when),
            "[2026-12-19][00:53:32][db::connection][INFO] Database path: /x");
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
    if (fs::exists(file)) EXPECT_EQ(fs::file_size(file), size);
  }
  EXPECT_TRUE(rotate_keep_one(dir / "missing.log").ok());
  fs::remove_all(dir);
}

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

}  // namespace
}  // namespace quillmark::log
