/*
 * Finds the user's master keys in an ordered list of places, or makes one. user_key_slots sets the
 * order and owns the slots; find_master_keys borrows them as plain pointers, so the owning vector
 * must outlive that call. A slot reports a key, no key or an error, and only those that reported
 * no key may be given a new one. Keys are 32 raw bytes in memory and base64 text in a slot.
 */
#include "common/secrets/master_keys.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/log.h"
#include "common/paths.h"
#include "common/secrets/base64.h"

namespace quillmark::secrets {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTarget = "common::secrets";
// Bounds each call, not the whole search: a load followed by a store can take nearly twice this.
constexpr std::chrono::milliseconds kSecretServiceTimeout{1500};

std::string errno_text(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

class KeyFileSlot final : public KeySlot {
 public:
  explicit KeyFileSlot(fs::path file) : file_(std::move(file)) {}

  std::string name() const override { return "key file " + file_.string(); }

  Result<std::optional<Key>> load() override {
    std::error_code error;
    // exists() is false both for a missing file and for a failed check; `error` tells them apart.
    // Taking a failed check for "no key" would let a new key be made while an old one may still be
    // there.
    if (!fs::exists(file_, error)) {
      if (error) return Error("Failed to look for " + file_.string() + ": " + error.message());
      return std::optional<Key>{};
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) return Error("Failed to open " + file_.string());
    std::stringstream text;
    text << in.rdbuf();
    auto key = decode_key(text.str());
    // An error rather than "no key", so find_master_keys does not offer this slot a new key and
    // the file stays as it is.
    if (!key) return Error("The master key file " + file_.string() + " is damaged");
    return std::optional<Key>(*key);
  }

  Status store(const Key& key) override {
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    if (error)
      return Error("Failed to create " + file_.parent_path().string() + ": " + error.message());
    ::chmod(file_.parent_path().c_str(), 0700);
    // O_EXCL: a key already there (another process was quicker) is never replaced.
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Error(errno_text("Failed to create " + file_.string()));
    std::string text = encode_key(key) + "\n";
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(fd) == 0;
    // Taken before close and remove, which can overwrite errno.
    std::string failure = written ? "" : errno_text("Failed to write " + file_.string());
    ::close(fd);
    sodium_memzero(text.data(), text.size());
    if (!written) {
      // A partial file left behind would read as damaged on the next load, and O_EXCL would block
      // another attempt to store.
      fs::remove(file_, error);
      return Error(failure);
    }
    return ok_status();
  }

 private:
  fs::path file_;
};

}  // namespace

std::string encode_key(const Key& key) { return base64_encode({key.data(), key.size()}); }

// Trailing line breaks and spaces are dropped first, because the decoder is strict and the key
// file ends in a newline. Text that decodes to any length but 32 bytes gives no value.
std::optional<Key> decode_key(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  auto bytes = base64_decode(text);
  if (!bytes || bytes->size() != Key{}.size()) return std::nullopt;
  Key key;
  std::memcpy(key.data(), bytes->data(), key.size());
  sodium_memzero(bytes->data(), bytes->size());
  return key;
}

std::unique_ptr<KeySlot> key_file_slot(fs::path file) {
  return std::make_unique<KeyFileSlot>(std::move(file));
}

Result<std::vector<Key>> find_master_keys(const std::vector<KeySlot*>& slots, bool create) {
  std::vector<Key> keys;
  std::vector<KeySlot*> answered;
  for (KeySlot* slot : slots) {
    auto loaded = slot->load();
    if (!loaded) {
      log::warn(kTarget,
                "Master key not available from " + slot->name() + ": " + loaded.error().chain());
      continue;
    }
    if (*loaded) {
      keys.push_back(**loaded);
    } else {
      // Reached only when the slot answered and holds nothing. One that failed to answer may hold
      // a key that could not be read, so it gets no new one.
      answered.push_back(slot);
    }
  }
  // An empty vector is a success: without `create` it means that no key was found.
  if (!keys.empty() || !create) return keys;

  // Must come before the random bytes are drawn. It returns 1 when the library is already
  // initialised, so only a negative result is a failure.
  if (sodium_init() < 0) return Error("Failed to initialise libsodium");
  Key key;
  randombytes_buf(key.data(), key.size());
  std::string failures;
  // Stops at the first slot that takes the key, so a new key is kept in one place only.
  for (KeySlot* slot : answered) {
    auto stored = slot->store(key);
    if (stored) {
      log::info(kTarget, "Created a new master key in " + slot->name());
      keys.push_back(key);
      return keys;
    }
    failures += "; " + slot->name() + ": " + stored.error().chain();
  }
  sodium_memzero(key.data(), key.size());
  return Error("No place took a new master key" + failures);
}

Result<std::vector<std::unique_ptr<KeySlot>>> user_key_slots() {
  std::vector<std::unique_ptr<KeySlot>> slots;
  if (auto service = secret_service_slot(kSecretServiceTimeout))
    slots.push_back(std::move(service));
  auto state = paths::app_state_dir();
  if (!state) return std::move(state).error().context("Failed to locate the master key file");
  slots.push_back(key_file_slot(*state / "master.key"));
  return slots;
}

}  // namespace quillmark::secrets
