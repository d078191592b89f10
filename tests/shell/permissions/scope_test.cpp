#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "shell/permissions/gate.h"
#include "shell/permissions/path_scope.h"
#include "shell/permissions/url_scope.h"

namespace quillmark::shell::permissions {
namespace {

namespace fs = std::filesystem;

// A temporary home with the program's folders, the way the program resolves them.
class ScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs side by side from sharing a folder.
    home_ = fs::temp_directory_path() /
            ("qm-scope-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    // These variables take precedence over HOME in the XDG rules, so a value left over from the
    // developer's session would lead the tests into real folders.
    for (const char* variable :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      ::unsetenv(variable);
    }
    folders_ = *app_base_folders();
    fs::create_directories(folders_.app_data / "files/documents");
    fs::create_directories(folders_.app_cache / "a/b/c");
    fs::create_directories(folders_.app_log);
    // A real file outside the scopes: a refusal for it cannot be put down to the file being
    // missing.
    std::ofstream(home_ / ".bashrc") << "secret";
    std::ofstream(folders_.app_data / "files/documents/a.json") << "{}";
  }
  void TearDown() override { fs::remove_all(home_); }

  // Takes the whole route of a read, from gate to grants to scopes to path, but opens nothing. A
  // path can therefore be readable here without existing.
  bool readable(const fs::path& path) {
    auto decision = check(access_list(), "plugin:fs|read_text_file", {"main", "main", true});
    return path_in_scopes(scopes_for(access_list(), "fs", decision.grants), path, folders_);
  }
  bool writable(const fs::path& path) {
    auto decision = check(access_list(), "plugin:fs|write_text_file", {"main", "main", true});
    return path_in_scopes(scopes_for(access_list(), "fs", decision.grants), path, folders_);
  }

  fs::path home_;
  BaseFolders folders_;
};

TEST_F(ScopeTest, PathsInsideAndOutside) {
  // One link leads from the data folder up to the home, the other stays inside. The first must not
  // widen the scope and the second must keep working.
  fs::create_symlink(home_, folders_.app_data / "escape");
  fs::create_symlink(folders_.app_data / "files", folders_.app_data / "inner-link");
  struct Case {
    fs::path path;
    bool allowed;
  };
  // The data folder lies three levels below the home, so "../../../.bashrc" reaches the home's
  // file, and going through "new" takes one ".." more. The row "escape/../.bashrc" needs the link
  // followed before the ".." is applied: folding the text first would give a path directly in the
  // data folder, which is in scope.
  const Case cases[] = {
      {folders_.app_data, true},
      {folders_.app_data / "files/documents/a.json", true},
      {folders_.app_log / "Quillmark.log", true},
      {folders_.app_cache / "a/b/c/file.txt", true},
      {folders_.app_config / "settings.json", true},  // a file still to be created
      {folders_.app_data / "new/folder/file.txt", true},
      {folders_.app_data / "inner-link/documents/a.json", true},
      {home_ / ".bashrc", false},
      {folders_.app_data / "../../../.bashrc", false},
      {folders_.app_data / "escape/.bashrc", false},
      {folders_.app_data / "escape/../.bashrc", false},
      {folders_.app_data / "new/../../../../.bashrc", false},
      {folders_.app_data / "missing/../escape/.bashrc", false},
      {"/etc/passwd", false},
      {"relative/path.txt", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(readable(c.path), c.allowed);
  }
  // The resolved form is final: a link that folding brings into reach is followed too.
  auto resolved = resolve_path(folders_.app_data / "missing/../escape/.bashrc");
  ASSERT_TRUE(resolved);
  EXPECT_EQ(*resolved, fs::canonical(home_ / ".bashrc"));
  // The target does not exist yet; a write scope has to accept files still to be created.
  EXPECT_TRUE(writable(folders_.app_data / "files/documents/b.excalidraw"));
  EXPECT_FALSE(writable(home_ / "Documents/b.excalidraw"));
}

TEST_F(ScopeTest, ScopeFoldersAreResolvedToo) {
  // The whole home behind a link: the scope folders resolve through it as well.
  auto linked_home = home_.string() + "-link";
  // The link sits beside the home, not in it, so TearDown does not reach it and the test removes
  // it itself.
  fs::create_symlink(home_, linked_home);
  ::setenv("HOME", linked_home.c_str(), 1);
  // Worked out afresh because HOME has changed; folders_ still holds the paths without the link.
  auto linked = *app_base_folders();
  auto decision = check(access_list(), "plugin:fs|read_text_file", {"main", "main", true});
  auto scopes = scopes_for(access_list(), "fs", decision.grants);
  // The path is spelled through the real home and the scope folders through the link. They only
  // meet if both sides are resolved before they are compared.
  EXPECT_TRUE(path_in_scopes(scopes, home_ / ".local/share/com.quillmark.app/files", linked));
  EXPECT_FALSE(path_in_scopes(scopes, home_ / ".bashrc", linked));
  fs::remove(linked_home);
}

TEST(UrlScope, OpenerAndShellOpen) {
  auto decision = check(access_list(), "plugin:opener|open_url", {"main", "main", true});
  auto scopes = scopes_for(access_list(), "opener", decision.grants);
  struct Case {
    const char* url;
    bool opener;
    bool shell_open;
  };
  const Case cases[] = {
      {"https://a.b", true, true},
      {"http://localhost:8000/x?y=1#z", true, true},
      {"mailto:someone@example.com", true, true},
      {"tel:+123", true, false},  // "+" is no word character
      {"tel:0123", true, true},
      {"mailto:x", true, false},
      {"https://a", true, false},
      {"https://", false, false},
      {"https:///path", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"https://a.b\nfile:///etc/passwd", false, false},
      {"https://a.b/with space", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(url_in_scopes(scopes, c.url), c.opener);
    EXPECT_EQ(shell_open_allowed(c.url), c.shell_open);
  }
}

// The pattern was a std::regex search once; its answers stay, and here the expression itself
// checks the table on addresses short enough for it.
TEST(UrlScope, OpenPatternAnswersAsTheRegularExpressionDid) {
  const struct {
    std::string url;
    bool matches;
  } cases[] = {
      {"https://a.b", true},
      {"http://x/", true},
      {"https://_x", true},
      {"mailto:a@b", true},
      {"tel:0123", true},
      {"tel:01", true},
      {"https://ab", true},
      {"https://a b", true},  // any character but a line break
      {"https://a\tb", true},
      {"https://a\x7f", true},
      {"https://a\xe9", true},  // a byte above ASCII, once past the word character
      {std::string("https://a\0", 10), true},
      {"https://a", false},  // \w+ and then at least one character
      {"https://", false},
      {"https://-x.example/", false},
      {"https://\xe9t\xe9", false},  // no word character in the C locale
      {"https://a\n", false},
      {"https://a\r", false},
      {"https://a\nb", false},
      {"https://ab\n", true},  // \w+ stops at a, "." takes b
      {"HTTPS://a.b", false},  // the pattern is case-sensitive
      {"Mailto:a.b", false},
      {"mailto:", false},
      {"mailto:.x", false},
      {"tel:+123", false},
      {"ftp://a.b", false},
      {"httpss://a.b", false},
      {"http:/a.b", false},
      {" https://a.b", false},  // anchored at the start
      {"xhttps://a.b", false},
      {"", false},
  };
  const std::regex expression(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.url));
    EXPECT_EQ(matches_open_pattern(c.url), c.matches);
    EXPECT_EQ(std::regex_search(c.url, expression), c.matches) << "the table is not the regex's";
  }
}

TEST(UrlScope, AnAddressOfMegabytesIsAnsweredLikeAShortOne) {
  const std::string tail(2 << 20, 'a');
  EXPECT_TRUE(matches_open_pattern("https://" + tail));
  EXPECT_TRUE(shell_open_allowed("https://" + tail));
  EXPECT_TRUE(matches_open_pattern("mailto:" + tail + "\n"));
  EXPECT_FALSE(matches_open_pattern("https://-" + tail));
  EXPECT_FALSE(shell_open_allowed("https://a.b/" + tail + " "));
}

}  // namespace
}  // namespace quillmark::shell::permissions
