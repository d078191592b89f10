#include "common/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

namespace quillmark::files {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-atomic-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) found.insert(entry.path().filename());
    return found;
  }
  void touch(const std::string& name) const { std::ofstream(folder_ / name) << "partial"; }

  fs::path folder_;
};

// The process id of a process that has ended (and been reaped).
pid_t ended_process() {
  pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output that the child inherited from the test
  // program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The id counts as ended only after waitpid, because an unreaped child still occupies its entry
  // in the process table.
  return child;
}

TEST_F(AtomicFileTest, ReplacesTheContentAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(replace_file(folder_ / "store.json", "{\"a\":1}"));
  ASSERT_TRUE(replace_file(folder_ / "store.json", "{\"a\":2}"));
  std::ifstream in(folder_ / "store.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"a\":2}");
  EXPECT_EQ(names(), std::set<std::string>{"store.json"});
}

TEST_F(AtomicFileTest, AReplacedFileHasTheModeAskedFor) {
  const fs::path file = folder_ / "tokens.json";
  // A fixed umask makes the default mode predictable: 0666 without the bits of 022 is 0644. The
  // mask does not touch 0600.
  const mode_t previous = ::umask(022);
  ASSERT_TRUE(replace_file(file, "{}"));
  const auto plain = fs::status(file).permissions();
  // Writes over the file that has just got 0644, so the old mode must not carry over.
  ASSERT_TRUE(replace_file(file, "{}", 0600));
  const auto owner_only = fs::status(file).permissions();
  ::umask(previous);
  EXPECT_EQ(plain, fs::perms(0644));
  EXPECT_EQ(owner_only, fs::perms(0600));
}

// After the next write in the folder, and at start-up: both sweep alike.
TEST_F(AtomicFileTest, WhatAKilledWriteLeftIsRemovedByTheNextWriteAndAtStartUp) {
  std::string ended = std::to_string(ended_process());
  std::string running = std::to_string(::getppid());
  std::string self = std::to_string(::getpid());
  const std::string stale[] = {".store.json." + ended + ".42.tmp",
                               ".preferences.json." + ended + ".7.tmp"};
  const std::string kept[] = {
      ".store.json." + running + ".42.tmp",  // its writer may still be writing
      ".store.json." + self + ".43.tmp",     // so may another thread of this process
      ".store.json.42.tmp",                  // not a name of ours
      "notes." + ended + ".1.tmp",
      ".store.json." + ended + ".x.tmp",
      "store.json.bak",
  };
  const std::pair<std::string, std::function<void()>> sweeps[] = {
      {"a write", [this] { ASSERT_TRUE(replace_file(folder_ / "system_prompts.json", "[]")); }},
      {"start-up", [this] { remove_stale_temp_files(folder_); }},
  };
  for (const auto& [name, sweep] : sweeps) {
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    for (const auto& left : stale) touch(left);
    for (const auto& left : kept) touch(left);
    sweep();
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    if (name == "a write") expected.insert("system_prompts.json");
    EXPECT_EQ(names(), expected) << name;
  }
}

}  // namespace
}  // namespace quillmark::files
