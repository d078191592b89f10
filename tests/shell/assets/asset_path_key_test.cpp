#include "shell/assets/asset_path_key.h"

#include <gtest/gtest.h>

namespace quillmark::shell::assets {
namespace {

TEST(AssetPathKey, FollowsWindowsPathRules) {
  struct Case {
    const char* path;
    const char* key;
  };
  const Case cases[] = {
      {"index.html", "/index.html"},
      {"/index.html", "/index.html"},
      {"assets\\index-Du9fn9AX.js", "/assets/index-Du9fn9AX.js"},
      {"assets/", "/assets"},
      {"assets//x.js", "/assets/x.js"},
      {"./assets/./x.js", "/assets/x.js"},
      {"assets/../index.html", "/assets/../index.html"},
      {"..", "/.."},
      {"../../etc/passwd", "/../../etc/passwd"},
      {"", "/"},
      {"/", "/"},
      {"\\", "/"},
      {".", "/"},
      {"a.b/c", "/a.b/c"},
      {"INDEX.HTML", "/INDEX.HTML"},
      {"C:\\dir\\file", "C:/dir/file"},
      {"C:file", "C:file"},
      // A bare prefix keeps its last character.
      {"C:", "C:"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"\\\\server\\share\\file", "\\\\server\\share/file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssetPathKey(c.path).str(), c.key) << "path: " << c.path;
  }
}

}  // namespace
}  // namespace quillmark::shell::assets
