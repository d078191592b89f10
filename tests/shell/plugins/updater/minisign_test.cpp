/*
 * Checks signature parsing and verification against keys and signatures from the real minisign
 * tool. The fixture makes two key pairs for each test: key_ plays the configured key, and
 * other_key_ makes sound signatures by the wrong one. Base64 text goes through parse_public_key
 * and parse_signature, and verify then takes both results with the package. Bad form is therefore
 * refused while parsing, and a mismatch only in verify.
 */
#include "shell/plugins/updater/minisign.h"

#include <gtest/gtest.h>

#include "shell/plugins/updater/support/minisign_tool.h"

namespace quillmark::shell::updater::minisign {
namespace {

using testing::base64;
using testing::MinisignKey;
using testing::replace_signature_line;
using testing::SignatureFormat;

class MinisignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temp_dir("qm-minisign-");
    // Both pairs are written to dir_, so the folder has to exist first and the two names must
    // differ.
    key_ = MinisignKey::generate(dir_, "release");
    other_key_ = MinisignKey::generate(dir_, "other");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  MinisignKey key_;
  MinisignKey other_key_;
};

TEST_F(MinisignTest, VerifiesBothSignatureFormatsOfTheTool) {
  const auto key = parse_public_key(key_.pubkey_setting());
  ASSERT_TRUE(key.ok()) << key.error().chain();
  // The literal is split because `\x7fE` would be read as one longer hex escape. The length 20 is
  // 1 + 10 + 1 + 8 and carries the NUL along.
  const std::string package = std::string(
      "\x7f"
      "ELF binary\0with nul",
      20);
  for (auto format : {SignatureFormat::Prehashed, SignatureFormat::Legacy}) {
    const auto signature = parse_signature(key_.sign(package, format, "timestamp:5 file:q"));
    ASSERT_TRUE(signature.ok()) << signature.error().chain();
    // The format is read from the signature itself; the caller does not pass it.
    EXPECT_EQ(signature->algorithm,
              format == SignatureFormat::Legacy ? Algorithm::Legacy : Algorithm::Prehashed);
    EXPECT_EQ(signature->trusted_comment, "timestamp:5 file:q");
    EXPECT_TRUE(verify(*key, *signature, package).ok());
  }
}

TEST_F(MinisignTest, RefusesWhatDoesNotMatch) {
  const auto key = parse_public_key(key_.pubkey_setting()).value();
  const std::string package = "the real package";
  const std::string good = key_.sign(package, SignatureFormat::Prehashed, "timestamp:1 file:a");
  const std::string legacy = key_.sign(package, SignatureFormat::Legacy, "timestamp:1 file:a");
  // Each case spoils one thing and names part of the message it must give. Changing the trusted
  // comment leaves the package's own signature intact, so only the second signature, which covers
  // the comment, can catch it.
  const struct {
    const char* name;
    std::string signature;
    std::string data;
    const char* expected;
  } cases[] = {
      {"other key", other_key_.sign(package, SignatureFormat::Prehashed), package,
       "not with the configured key"},
      {"corrupted package", good, "the real packagE", "signature does not verify"},
      {"corrupted legacy package", legacy, "the real packag", "signature does not verify"},
      {"trusted comment changed",
       replace_signature_line(good, 2, "trusted comment: timestamp:1 file:b"), package,
       "trusted comment does not verify"},
  };
  for (const auto& c : cases) {
    const auto signature = parse_signature(c.signature);
    // Every case is still well formed, so the refusal has to come from verify.
    ASSERT_TRUE(signature.ok()) << c.name;
    const auto verified = verify(key, *signature, c.data);
    ASSERT_FALSE(verified.ok()) << c.name;
    EXPECT_NE(verified.error().outermost().find(c.expected), std::string::npos)
        << c.name << ": " << verified.error().outermost();
  }
}

TEST_F(MinisignTest, RefusesMalformedKeysAndSignatures) {
  const std::string good = key_.sign("data", SignatureFormat::Prehashed);
  // release.pub already has two lines, so this text has one comment line too many.
  const std::string key_file =
      "untrusted comment: minisign public key\n" + testing::read_file(dir_ / "release.pub");
  // `RWQ=` stands for two bytes, far too short for a key. A signature in place of a key is
  // refused, and so is a good key with characters added after it.
  for (const std::string& text :
       {std::string("not base64!"), base64("just one line\n"), base64(key_file),
        base64("untrusted comment: x\nRWQ=\n"), good, key_.pubkey_setting() + "!!"}) {
    EXPECT_FALSE(parse_public_key(text).ok()) << text;
  }
  for (const std::string& text :
       {std::string("%%%"), key_.pubkey_setting(), base64("untrusted comment: a\nb\nc\nd\n"),
        replace_signature_line(good, 2, "untrusted comment: moved"),
        replace_signature_line(good, 3, "AAAA"), good + "#"}) {
    EXPECT_FALSE(parse_signature(text).ok()) << text;
  }
}

}  // namespace
}  // namespace quillmark::shell::updater::minisign
