// The file-system commands act on what their scope check saw: links inside the data folder
// that point inside work, links out are refused, and a link swapped in after the check is
// never followed.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "shell/plugins/builtin/link_free_open.h"
#include "shell/plugins/builtin/router_fixture.h"

namespace quillmark::shell::plugins {
namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison, not as an exception.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds four links to the data folder of RouterTest, a file link and a folder link for each
// direction: docs-link and design-link stay inside, out-folder and out-file lead to a folder
// beyond the scope.
class FsScopeTest : public RouterTest {
 protected:
  void SetUp() override {
    // Has to come first, since it creates the temporary home and sets home_ and data_, on which
    // the paths below are built.
    RouterTest::SetUp();
    // Outside the data folder but still under the temporary home, so the base TearDown removes it
    // too.
    outside_ = home_ / "outside";
    fs::create_directories(outside_);
    std::ofstream(outside_ / "secret.txt") << "outside";
    docs_ = data_ / "files/documents";
    fs::create_symlink(docs_, data_ / "docs-link");
    fs::create_symlink(docs_ / "design.json", data_ / "design-link");
    fs::create_symlink(outside_, data_ / "out-folder");
    fs::create_symlink(outside_ / "secret.txt", data_ / "out-file");
  }

  // The payload is the file's content, so the path travels in a header. Headers are
  // percent-decoded, so a name holding a "%" would need escaping first.
  InvokeResponse write(const fs::path& file, std::string text) {
    return call("plugin:fs|write_text_file", Bytes(text.begin(), text.end()),
                {{"path", file.string()}});
  }

  // Nothing outside the data folder was changed.
  void expect_outside_untouched() {
    EXPECT_EQ(read_text(outside_ / "secret.txt"), "outside");
    // Comparing the full listing also catches a file created beside secret.txt, which a look at
    // its content would miss.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside_)) {
      names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{"secret.txt"});
  }

  fs::path outside_, docs_;
};

TEST_F(FsScopeTest, LinksThatStayInsideWork) {
  auto read = call("plugin:fs|read_text_file", Json{{"path", (data_ / "design-link").string()}});
  ASSERT_EQ(read.kind, InvokeResponse::Kind::Bytes) << read.text;
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "{\"a\":1}");

  EXPECT_EQ(write(data_ / "docs-link/new.md", "new").kind, InvokeResponse::Kind::Json);
  EXPECT_EQ(read_text(docs_ / "new.md"), "new");
  auto path = [&](const char* name) { return (data_ / name).string(); };
  // The order matters, because later rows use what earlier ones made: copy.json is copied, then
  // cut, then renamed, and the folder "a" is made before it is removed.
  const std::pair<const char*, Json> cases[] = {
      {"plugin:fs|exists", {{"path", path("docs-link/new.md")}}},
      {"plugin:fs|stat", {{"path", path("design-link")}}},
      {"plugin:fs|mkdir", {{"path", path("docs-link/a/b")}, {"options", {{"recursive", true}}}}},
      {"plugin:fs|copy_file",
       {{"fromPath", path("design-link")}, {"toPath", path("docs-link/copy.json")}}},
      {"plugin:fs|truncate", {{"path", path("docs-link/copy.json")}, {"len", 3u}}},
      {"plugin:fs|rename",
       {{"oldPath", path("docs-link/copy.json")}, {"newPath", path("docs-link/moved.json")}}},
      {"plugin:fs|remove", {{"path", path("docs-link/a")}, {"options", {{"recursive", true}}}}},
  };
  for (const auto& [command, args] : cases) {
    auto answer = call(command, args);
    EXPECT_EQ(answer.kind, InvokeResponse::Kind::Json) << command << ": " << answer.text;
  }
  // The copy held {"a":1} and was cut to three bytes, which leaves {"a under its new name.
  EXPECT_EQ(read_text(docs_ / "moved.json"), "{\"a");
  EXPECT_FALSE(fs::exists(docs_ / "a"));

  auto listing = call("plugin:fs|read_dir", Json{{"path", path("docs-link")}});
  ASSERT_EQ(listing.kind, InvokeResponse::Kind::Json) << listing.text;
  // A set, because a directory listing has no fixed order. The file new.md comes from the write at
  // the top of this test.
  std::set<std::string> names;
  for (const auto& entry : Json::parse(listing.text)) names.insert(entry["name"]);
  EXPECT_EQ(names, (std::set<std::string>{"design.json", "moved.json", "new.md"}));
}

TEST_F(FsScopeTest, LinksThatLeadOutAreForbidden) {
  auto path = [&](const char* name) { return (data_ / name).string(); };
  // For rename and copy_file one path leading out is enough to refuse the call, whether it is the
  // source or the target. Even lstat, which would look only at the link itself, is refused for a
  // link that leads out.
  const std::pair<const char*, Json> cases[] = {
      {"plugin:fs|read_text_file", {{"path", path("out-file")}}},
      {"plugin:fs|read_text_file", {{"path", path("out-folder/secret.txt")}}},
      {"plugin:fs|exists", {{"path", path("out-folder/secret.txt")}}},
      {"plugin:fs|stat", {{"path", path("out-file")}}},
      {"plugin:fs|lstat", {{"path", path("out-file")}}},
      {"plugin:fs|read_dir", {{"path", path("out-folder")}}},
      {"plugin:fs|mkdir", {{"path", path("out-folder/made")}}},
      {"plugin:fs|remove", {{"path", path("out-folder/secret.txt")}}},
      {"plugin:fs|truncate", {{"path", path("out-file")}}},
      {"plugin:fs|rename", {{"oldPath", path("out-file")}, {"newPath", path("moved")}}},
      {"plugin:fs|copy_file", {{"fromPath", path("out-file")}, {"toPath", path("copy")}}},
      {"plugin:fs|copy_file",
       {{"fromPath", path("design-link")}, {"toPath", path("out-folder/copy")}}},
  };
  for (const auto& [command, args] : cases) {
    auto answer = call(command, args);
    EXPECT_EQ(answer.kind, InvokeResponse::Kind::Error) << command << " " << args.dump();
    EXPECT_TRUE(answer.text.starts_with("forbidden path: ")) << answer.text;
  }
  auto written = write(data_ / "out-folder/new.txt", "x");
  // The message names the path as the page sent it and does not reveal where the link leads.
  EXPECT_EQ(written.text, "forbidden path: " + (data_ / "out-folder/new.txt").string());
  expect_outside_untouched();
}

TEST_F(FsScopeTest, APathHoldingANulIsRefusedNotCut) {
  std::ofstream(data_ / "in.txt") << "inside";
  // As a C string this path would end at the NUL and name in.txt, a file that may be read. The NUL
  // is appended as a string of its own because a literal would stop there.
  std::string sent = (data_ / "in.txt").string() + std::string(1, '\0') + "/../../x";
  auto read = call("plugin:fs|read_text_file", Json{{"path", sent}});
  EXPECT_EQ(read.kind, InvokeResponse::Kind::Error);
  EXPECT_EQ(read.text, "forbidden path: " + sent);

  // Here the NUL arrives as %00 and appears only when the header is decoded. Were the path cut at
  // that point, the "x" would replace the content of in.txt.
  auto written = call("plugin:fs|write_text_file", Bytes{'x'},
                      {{"path", (data_ / "in.txt").string() + "%00.bak"}});
  EXPECT_EQ(written.kind, InvokeResponse::Kind::Error);
  EXPECT_EQ(read_text(data_ / "in.txt"), "inside");

  // The length is given because the constructor would otherwise stop at the NUL: 13 characters of
  // "settings.json", the NUL and "/x" make 16.
  Json nul_store = {{"path", std::string("settings.json\0/x", 16)}};
  EXPECT_EQ(call("plugin:store|load", nul_store).text,
            "invalid store path `" + nul_store["path"].get<std::string>() + "`");
  // The refused load must leave nothing behind: no registered store, and no settings.json from a
  // shortened name.
  EXPECT_EQ(call("plugin:store|get_store", nul_store).text, "null");
  EXPECT_FALSE(fs::exists(data_ / "settings.json"));
}

// A thread flips entries between a plain file or folder and a link out of the data folder
// (one atomic exchange each time) while the page reads and writes through them.
TEST_F(FsScopeTest, ASwappedLinkNeverLeadsOut) {
  // Each name has a partner ending in "-other", and the thread trades their places: "swap" is by
  // turns a plain file and a link to secret.txt, "folder" a real folder and a link to the outside
  // one.
  std::ofstream(data_ / "swap") << "inside";
  fs::create_symlink(outside_ / "secret.txt", data_ / "swap-other");
  fs::create_directories(data_ / "folder");
  fs::create_symlink(outside_, data_ / "folder-other");

  std::atomic<bool> stop = false;
  std::thread swapper([&] {
    while (!stop) {
      for (const char* name : {"swap", "folder"}) {
        // An exchange never leaves a name vacant, so the calls below meet either the plain entry
        // or the link.
        auto other = std::string(name) + "-other";
        ::renameat2(AT_FDCWD, (data_ / name).c_str(), AT_FDCWD, (data_ / other).c_str(),
                    RENAME_EXCHANGE);
      }
    }
  });
  // A refused call is a valid outcome when the link is in place, so served is only reported, not
  // checked. What must stay at zero is the number of reads that return the outside text.
  int outside_reads = 0, served = 0;
  for (int i = 0; i < 3000; ++i) {
    auto read = call("plugin:fs|read_text_file", Json{{"path", (data_ / "swap").string()}});
    std::string text(read.bytes.begin(), read.bytes.end());
    if (read.kind == InvokeResponse::Kind::Bytes) ++served;
    if (text.find("outside") != std::string::npos) ++outside_reads;
    // Restores the word that the truncate at the end of the previous round cut to "i". Had either
    // call followed the link, secret.txt would no longer read "outside", which the final check
    // would notice.
    write(data_ / "swap", "inside");
    write(data_ / "folder/new.txt", "new");
    call("plugin:fs|truncate", Json{{"path", (data_ / "swap").string()}, {"len", 1}});
  }
  // The thread uses data_ through the fixture, so it has to be joined before the test ends and
  // TearDown deletes the folder.
  stop = true;
  swapper.join();
  EXPECT_EQ(outside_reads, 0) << served << " reads served";
  expect_outside_untouched();
}

// Works on the opening functions directly, without router or scopes, so the exact error codes can
// be checked.
TEST(LinkFreeOpen, TheWalkRefusesEveryLinkOnTheWay) {
  auto root = fs::temp_directory_path() / ("qm-walk-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "real/sub");
  std::ofstream(root / "real/sub/file") << "x";
  fs::create_symlink(root / "real", root / "link");
  fs::create_symlink(root / "real/sub/file", root / "real/file-link");

  // Both ways of opening must agree on each result, including the error code, so that callers need
  // not know which one served them.
  for (auto open : {open_without_links, open_by_walk_without_links}) {
    EXPECT_TRUE(open(root / "real/sub/file", O_RDONLY, 0));
    EXPECT_TRUE(open(root / "real/sub", O_RDONLY | O_DIRECTORY, 0));
    EXPECT_EQ(open(root / "link/sub/file", O_RDONLY, 0).error, ELOOP);
    EXPECT_EQ(open(root / "real/file-link", O_RDONLY, 0).error, ELOOP);
    // O_CREAT must not turn the link into a way of writing to its target; the answer is the same
    // ELOOP as for reading.
    EXPECT_EQ(open(root / "real/file-link", O_WRONLY | O_CREAT, 0600).error, ELOOP);
    EXPECT_EQ(open(root / "real/missing", O_RDONLY, 0).error, ENOENT);
    EXPECT_EQ(open(root / "real/sub/file/below", O_RDONLY, 0).error, ENOTDIR);
    // As itself, a final link opens with O_PATH; a link on the way still does not.
    EXPECT_TRUE(open(root / "real/file-link", O_PATH, 0));
    EXPECT_EQ(open(root / "link/sub", O_PATH, 0).error, ELOOP);
  }
  // The walk takes no ".." at all, not even one that ends up at an existing file; paths have to be
  // folded before they get here.
  EXPECT_EQ(open_by_walk_without_links(root / "real/../real/sub/file", O_RDONLY).error, EINVAL);

  EXPECT_EQ(create_folders_without_links(root / "real/a/b/c"), 0);
  EXPECT_TRUE(fs::is_directory(root / "real/a/b/c"));
  // Following the link would have created real/new, so the next line looks for the folder there.
  EXPECT_EQ(create_folders_without_links(root / "link/new"), ELOOP);
  EXPECT_FALSE(fs::exists(root / "real/new"));

  // A tree is removed with its links, never through them.
  fs::create_symlink(root / "real/sub", root / "real/a/b/to-sub");
  // Gives an open handle on "real" and the last name "a". The removal then works relative to that
  // handle, so swapping a folder higher up the path cannot redirect it.
  auto parent = open_parent_without_links(root / "real/a");
  ASSERT_TRUE(parent.folder);
  EXPECT_EQ(remove_tree_at(parent.folder.fd.get(), parent.name), 0);
  EXPECT_FALSE(fs::exists(root / "real/a"));
  // Still there, so the link to-sub was removed as an entry and its target was not emptied.
  EXPECT_TRUE(fs::exists(root / "real/sub/file"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace quillmark::shell::plugins
