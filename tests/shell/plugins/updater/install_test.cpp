/*
 * Checks how the program file is swapped for a new one: replace_executable either puts the whole
 * package in place or fails and leaves what was there. The tests that write files use their own
 * temporary folder and count its entries, so a forgotten temporary file shows up.
 */
#include "shell/plugins/updater/install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/plugins/updater/support/minisign_tool.h"

namespace quillmark::shell::updater {
namespace {

namespace fs = std::filesystem;

TEST(InstallExecutable, ReplacesTheFileWholeWithModeRwxrxrx) {
  const auto dir = testing::make_temp_dir("qm-install-");
  const auto executable = dir / "quillmark";
  testing::write_file(executable, "old program");
  // Starts as 0600, so the 0755 found below must be set by the replacement and cannot be carried
  // over.
  fs::permissions(executable, fs::perms::owner_read | fs::perms::owner_write);

  // The length is 3 + 1 + 7 bytes. Without it the string would end at the NUL.
  const std::string package("new\0program", 11);
  ASSERT_TRUE(replace_executable(executable, package).ok());
  EXPECT_EQ(testing::read_file(executable), package);
  struct stat info {};
  ASSERT_EQ(::stat(executable.c_str(), &info), 0);
  // The mask drops the file type bits but keeps setuid, setgid and sticky, which must be off.
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  // Only the executable is left: the temporary file became it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

TEST(InstallExecutable, FailureLeavesTheOldFileAndNoLeftovers) {
  const auto dir = testing::make_temp_dir("qm-install-");
  // The target is a folder that is not empty, so the rename over it fails.
  const auto executable = dir / "quillmark";
  fs::create_directories(executable / "inside");
  const auto replaced = replace_executable(executable, "new program");
  ASSERT_FALSE(replaced.ok());
  EXPECT_NE(replaced.error().outermost().find("Failed to replace"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(executable / "inside"));
  // The one entry is the target folder itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  EXPECT_FALSE(replace_executable(dir / "missing-folder" / "quillmark", "new").ok());
  EXPECT_FALSE(replace_executable(dir / "empty-package", "").ok());
  fs::remove_all(dir);
}

TEST(InstallExecutable, RunningExecutableIsThisTestProgram) {
  auto path = running_executable();
  ASSERT_TRUE(path.ok()) << path.error().chain();
  EXPECT_TRUE(path->is_absolute());
  // Tied to the name of the test binary, so renaming that breaks this check.
  EXPECT_EQ(path->filename(), "updater_tests");
}

}  // namespace
}  // namespace quillmark::shell::updater
