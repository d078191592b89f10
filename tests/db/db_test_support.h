#pragma once
// Helpers for the database tests: a private temporary folder, direct SQLite access to
// inspect files independently of the layer under test (support/raw_db.h), and a log
// recorder.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "common/log.h"
#include "db/connection/connection.h"
#include "db/connection/init.h"
#include "support/raw_db.h"
#include "support/temp_home.h"

namespace quillmark::db::testing {

using quillmark::testing::RawDb;
using quillmark::testing::read_file;
using quillmark::testing::TempDir;

struct LogRecord {
  std::string line;
};

// Collects formatted log lines while alive.
class LogRecorder {
 public:
  LogRecorder() {
    id_ = log::add_sink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~LogRecorder() { log::remove_sink(id_); }
  std::vector<std::string> lines() const {
    log::flush();
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Lines containing `needle`.
  std::vector<std::string> matching(std::string_view needle) const {
    std::vector<std::string> out;
    for (const auto& line : lines()) {
      if (line.find(needle) != std::string::npos) out.push_back(line);
    }
    return out;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// One initialised database in a private folder, made on first use and shared by the
// tests that open connections, so they run in any order in one process.
inline const DatabaseLocation& shared_database() {
  static TempDir dir;
  static const DatabaseLocation database = [] {
    DatabaseLocation made{dir.path() / "quillmark.sqlite"};
    ::testing::internal::CaptureStdout();
    Status ready = initialize_database(made.file);
    ::testing::internal::GetCapturedStdout();
    if (!ready) ADD_FAILURE() << ready.error().chain();
    return made;
  }();
  return database;
}

// Number of threads of this process.
inline std::size_t thread_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

}  // namespace quillmark::db::testing
