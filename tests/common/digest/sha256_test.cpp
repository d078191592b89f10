#include "common/digest/sha256.h"

#include <gtest/gtest.h>

namespace quillmark::digest {
namespace {

TEST(Sha256, KnownDigestsAsBytesAndAsHex) {
  const struct {
    std::string input;
    std::string hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("\0\xff", 2),
       "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sha256_hex(c.input), c.hex) << c.hex;
    const Sha256 digest = sha256(c.input);
    for (std::size_t i = 0; i < digest.size(); ++i) {
      EXPECT_EQ(digest[i], std::stoul(c.hex.substr(2 * i, 2), nullptr, 16)) << c.hex << " " << i;
    }
  }
}

}  // namespace
}  // namespace quillmark::digest
