/*
 * Tests sealing of secrets at three levels: a Keyring built from given keys, the search for master
 * keys across slots, and the process-wide seal() and open() that join the two. Fixed keys and a
 * counting nonce make sealed texts repeatable, and a slot in memory plays the key service. The
 * last test changes environment variables and the process-wide keyring, and the variables stay
 * changed for whatever runs after it in the same process.
 */
#include "common/secrets/sealing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/secrets/master_keys.h"
#include "support/temp_home.h"

namespace quillmark::secrets {
namespace {

namespace fs = std::filesystem;

Key key_of(unsigned char fill) {
  Key key;
  key.fill(fill);
  return key;
}

// Nonces 0, 1, 2, ... in the first byte: exact, repeatable texts.
NonceSource counting_nonce() {
  // The counter is shared, so copies of the returned callable go on counting together instead of
  // each starting at 0.
  auto counter = std::make_shared<unsigned char>(0);
  return [counter](std::span<unsigned char> nonce) {
    std::fill(nonce.begin(), nonce.end(), 0);
    nonce[0] = (*counter)++;
  };
}

using quillmark::testing::TempDir;

// A slot kept in memory, standing in for a Secret Service that answers or does not.
class MemorySlot final : public KeySlot {
 public:
  // With answers false both load() and store() fail. That differs from a slot that answers and
  // holds no key, where load() succeeds with an empty optional.
  explicit MemorySlot(bool answers, std::optional<Key> key = {}) : key_(key), answers_(answers) {}
  std::string name() const override { return "memory"; }
  Result<std::optional<Key>> load() override {
    if (!answers_) return Error("did not answer in time");
    return key_;
  }
  Status store(const Key& key) override {
    if (!answers_) return Error("did not answer in time");
    key_ = key;
    return ok_status();
  }
  // Public so that a test can see whether a key was stored here.
  std::optional<Key> key_;

 private:
  bool answers_;
};

TEST(Keyring, SealsExactlyAndOpensWhatItSealed) {
  Keyring keyring({key_of(7)}, counting_nonce());
  auto first = keyring.seal("sk-test-123");
  ASSERT_TRUE(first) << first.error().chain();
  // Prefix, then base64 of the 24-byte nonce, the 16-byte tag and the ciphertext.
  EXPECT_EQ(*first,
            "qm-sealed:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA7OuEhx4L3z0Wyw6JcenourAL4omuOe9fQzKq");
  // The same key and nonce always give the same text.
  Keyring again({key_of(7)}, counting_nonce());
  EXPECT_EQ(*again.seal("sk-test-123"), *first);
  EXPECT_NE(*keyring.seal("sk-test-123"), *first);  // next nonce

  for (std::string secret : {"", "sk-test-123", "  blanks around  ", "line\nbreak", "ключ ✓"}) {
    auto sealed = keyring.seal(secret);
    ASSERT_TRUE(sealed);
    // An empty needle would be found at position 0, so the empty secret is checked with a byte
    // that base64 text cannot contain.
    EXPECT_EQ(sealed->find(secret.empty() ? "\x01" : secret), std::string::npos);
    Opened opened = keyring.open(*sealed);
    EXPECT_FALSE(opened.unopenable);
    EXPECT_EQ(opened.value, secret);
  }
}

// Only the exact prefix marks sealed text: "qm-sealed" lacks the version part and
// "QM-SEALED:v1:abc" has the wrong case, so both come back unchanged.
TEST(Keyring, ClearTextIsReadAsItIs) {
  Keyring keyring({key_of(7)});
  for (std::string clear : {"", "sk-plain", "qm-sealed", "QM-SEALED:v1:abc"}) {
    EXPECT_FALSE(is_sealed(clear));
    Opened opened = keyring.open(clear);
    EXPECT_EQ(opened.value, clear);
    EXPECT_FALSE(opened.unopenable);
  }
}

TEST(Keyring, SealedTextNoKeyOpensIsUnopenable) {
  Keyring mine({key_of(1)}, counting_nonce());
  Keyring theirs({key_of(2)}, counting_nonce());
  auto sealed = theirs.seal("their key");
  ASSERT_TRUE(sealed);
  std::string tampered = *sealed;
  // Picks a different letter whatever the last one was, so the text is sure to change.
  tampered.back() = tampered.back() == 'A' ? 'B' : 'A';
  // Covers a foreign key, an empty body, a body that is not base64, one too short and an altered
  // text. "AAAA" decodes to 3 bytes, while nonce and tag alone need 40.
  for (std::string stored : {*sealed, std::string("qm-sealed:v1:"), std::string("qm-sealed:v1:!!"),
                             std::string("qm-sealed:v1:AAAA"), tampered}) {
    Opened opened = mine.open(stored);
    EXPECT_TRUE(opened.unopenable) << stored;
    EXPECT_FALSE(opened.value) << stored;
  }
  // A keyring without keys can neither seal nor open, yet it still tells sealed text from clear
  // text.
  EXPECT_FALSE(Keyring({}).seal("x"));
  EXPECT_TRUE(Keyring({}).open(*sealed).unopenable);
}

// The order of the keys matters: new texts are sealed under the first, so a keyring that holds
// only the second key cannot open them.
TEST(Keyring, OpensWithAnyKnownKeySealsWithTheFirst) {
  auto from_file = Keyring({key_of(2)}).seal("sealed under the file key");
  Keyring both({key_of(1), key_of(2)}, counting_nonce());
  EXPECT_EQ(both.open(*from_file).value, "sealed under the file key");
  auto fresh = both.seal("new");
  EXPECT_EQ(Keyring({key_of(1)}).open(*fresh).value, "new");
  EXPECT_TRUE(Keyring({key_of(2)}).open(*fresh).unopenable);
}

TEST(MasterKeys, KeyFileIsMadeOnceWithMode0600AndFoundAgain) {
  TempDir dir;
  fs::path file = dir.path() / "state" / "master.key";
  auto slot = key_file_slot(file);

  // With false the search only looks: finding nothing is a success with an empty list, and no file
  // appears.
  auto none = find_master_keys({slot.get()}, false);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(fs::exists(file));

  auto made = find_master_keys({slot.get()}, true);
  ASSERT_TRUE(made) << made.error().chain();
  ASSERT_EQ(made->size(), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600);

  // A new slot object on the same path, so the key has to come from the disk.
  auto found = find_master_keys({key_file_slot(file).get()}, true);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, *made);
}

// Making a key is allowed here, yet the damaged file must stay as it is: a new key in its place
// could not open anything sealed under the old one.
TEST(MasterKeys, DamagedKeyFileIsAnErrorAndNeverReplaced) {
  TempDir dir;
  fs::path file = dir.path() / "master.key";
  std::ofstream(file) << "not a key";
  auto slot = key_file_slot(file);
  auto keys = find_master_keys({slot.get()}, true);
  EXPECT_FALSE(keys);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "not a key");
}

// The cases build on each other: the key made in the file by the first is the one the second and
// third expect to find.
TEST(MasterKeys, EveryPlaceIsLookedInBeforeANewKeyIsMade) {
  TempDir dir;
  fs::path file = dir.path() / "master.key";

  // A service that does not answer: the new key goes to the file.
  MemorySlot silent(false);
  auto file_slot = key_file_slot(file);
  auto made = find_master_keys({&silent, file_slot.get()}, true);
  ASSERT_TRUE(made) << made.error().chain();
  EXPECT_TRUE(fs::exists(file));

  // A service that answers with a key of its own: both keys are known, the service's first.
  MemorySlot service(true, key_of(9));
  auto both = find_master_keys({&service, file_slot.get()}, true);
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 2u);
  EXPECT_EQ((*both)[0], key_of(9));
  EXPECT_EQ((*both)[1], (*made)[0]);

  // A service that answers without a key while the file has one: no new key anywhere.
  MemorySlot empty(true);
  auto found = find_master_keys({&empty, file_slot.get()}, true);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, *made);
  // The key found in the file is not copied into the empty service either.
  EXPECT_FALSE(empty.key_);

  // Nothing anywhere and the service answers: the key goes to the service, no file.
  fs::path unused = dir.path() / "unused.key";
  MemorySlot fresh(true);
  auto unused_slot = key_file_slot(unused);
  auto in_service = find_master_keys({&fresh, unused_slot.get()}, true);
  ASSERT_TRUE(in_service);
  EXPECT_EQ(fresh.key_, (*in_service)[0]);
  EXPECT_FALSE(fs::exists(unused));
}

// The runtime folder is pointed at a fresh temporary one, so no bus socket can be found there once
// the address variable is gone.
TEST(Sealing, WithoutASessionBusTheKeyFileIsUsedAtOnce) {
  TempDir dir;
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
  EXPECT_EQ(secret_service_slot(std::chrono::milliseconds(1500)), nullptr);

  // Drops the keyring in use, so the next seal() or open() has to look for the keys again, as a
  // new process would.
  use_keyring(nullptr);
  auto start = std::chrono::steady_clock::now();
  auto sealed = seal("sk-live");
  ASSERT_TRUE(sealed) << sealed.error().chain();
  // A bound of one second shows that sealing did not sit waiting for a key service.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(fs::exists(dir.path() / "state" / "com.quillmark.app" / "master.key"));
  EXPECT_EQ(open(*sealed).value, "sk-live");

  // A later process finds the same key.
  use_keyring(nullptr);
  EXPECT_EQ(open(*sealed).value, "sk-live");
  // Leaves no keyring behind whose key file goes away with the temporary folder.
  use_keyring(nullptr);
}

}  // namespace
}  // namespace quillmark::secrets
