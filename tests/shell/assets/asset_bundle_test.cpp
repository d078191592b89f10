#include "asset_bundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/assets/embedded_asset_table.h"

namespace quillmark::tools::asset_gen {
namespace {

namespace fs = std::filesystem;

class TempDist {
 public:
  TempDist() {
    std::string pattern = (fs::temp_directory_path() / "qm-dist-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~TempDist() { fs::remove_all(root_); }
  void write(const std::string& relative, const std::string& content) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(AssetBundle, KeysStreamsAndHashesFromADirectory) {
  TempDist dist;
  dist.write("index.html", "<script>a</script><script src=x.js></script>");
  dist.write("empty.js", "");
  dist.write("we\"ird\\name.txt", "odd");
  dist.write("nested/deeper/B.js", "b");
  std::string big(3 * 1024 * 1024, 'q');  // takes the faster quality level
  dist.write("big.bin", big);

  auto bundle = bundle_directory(dist.root());
  ASSERT_TRUE(bundle.ok()) << bundle.error().chain();
  std::vector<std::string> keys;
  for (const auto& file : bundle->files) {
    keys.push_back(file.key);
    auto decoded = shell::assets::brotli_decompress(file.stream);
    ASSERT_TRUE(decoded.has_value()) << file.key;
    EXPECT_EQ(*decoded, file.content) << file.key;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"/big.bin", "/empty.js", "/index.html",
                                            "/nested/deeper/B.js", "/we\"ird/name.txt"}));
  EXPECT_EQ(bundle->script_hashes,
            (std::vector<std::string>{"'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='",
                                      "'sha256-PiPoFgA5WUoziU9lZOGxNIu9egCI1CxKy3PurtWcAJ0='"}));
  ASSERT_EQ(bundle->pages.size(), 1u);
  EXPECT_EQ(bundle->pages[0].sources,
            (std::vector<std::string>{"'sha256-ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs='",
                                      "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"}));
}

TEST(AssetBundle, RefusesWhatCannotBecomeATable) {
  TempDist clash;
  clash.write("a\\b.js", "1");
  clash.write("a/b.js", "2");
  auto clashing = bundle_directory(clash.root());
  ASSERT_FALSE(clashing.ok());
  EXPECT_EQ(clashing.error().outermost(), "two files share the key /a/b.js");

  EXPECT_FALSE(bundle_directory(clash.root() / "missing").ok());
}

}  // namespace
}  // namespace quillmark::tools::asset_gen
