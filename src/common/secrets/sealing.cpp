/*
 * Turns secrets into sealed text and back with a keyring shared by the whole process. The free
 * functions seal and open get it from current_keyring, which looks up the master keys when first
 * needed and keeps them once some are found; only sealing may make a new key. Callers hold the
 * keyring by shared pointer, so use_keyring can replace it while another thread still works with
 * the old one.
 */
#include "common/secrets/sealing.h"

#include <sodium.h>

#include <cstring>
#include <mutex>

#include "common/log.h"
#include "common/secrets/base64.h"
#include "common/secrets/master_keys.h"

namespace quillmark::secrets {
namespace {

constexpr std::string_view kTarget = "common::secrets";

void random_nonce(std::span<unsigned char> nonce) { randombytes_buf(nonce.data(), nonce.size()); }

struct ProcessKeyring {
  std::mutex mutex;
  std::shared_ptr<const Keyring> keyring;  // set once master keys were found or made
  bool found_none = false;                 // looked without making one: opens ask no more
};

ProcessKeyring& process_keyring() {
  static ProcessKeyring instance;
  return instance;
}

// The process's keyring. Without `create`, finding no key gives an empty keyring that is
// not kept, so a later seal still makes one.
Result<std::shared_ptr<const Keyring>> current_keyring(bool create) {
  auto& process = process_keyring();
  // Held during the whole search, so threads that arrive together wait for one result instead of
  // each making a master key. The wait can include the Secret Service's time-out.
  std::lock_guard lock(process.mutex);
  if (process.keyring) return process.keyring;
  // Applies to opening only; a seal searches the slots again and may make a key.
  if (!create && process.found_none) return std::make_shared<const Keyring>(std::vector<Key>{});
  // A failure returns before either field is set, so the next call searches again.
  QM_TRY_ASSIGN(auto slots, user_key_slots());
  std::vector<KeySlot*> order;
  for (auto& slot : slots) order.push_back(slot.get());
  QM_TRY_ASSIGN(auto keys, find_master_keys(order, create));
  auto keyring = std::make_shared<const Keyring>(std::move(keys));
  if (keyring->empty()) {
    process.found_none = true;
  } else {
    process.keyring = keyring;
  }
  return keyring;
}

void warn_unopenable() {
  // Never the value itself: only that one was kept as it is.
  log::warn(kTarget, "A sealed value could not be opened with this user's keys; it is kept as is");
}

}  // namespace

Keyring::Keyring(std::vector<Key> keys, NonceSource nonce)
    : keys_(std::move(keys)), nonce_(nonce ? std::move(nonce) : NonceSource(random_nonce)) {
  // Without libsodium the keyring counts as empty: seal returns an error and sealed text is
  // unopenable.
  if (sodium_init() < 0) keys_.clear();
}

Result<std::string> Keyring::seal(std::string_view secret) const {
  if (keys_.empty()) return Error("No master key to seal with");
  // Layout: 24-byte nonce, 16-byte authentication tag, ciphertext as long as the secret. A 10-byte
  // secret makes a 50-byte box, which is 68 base64 characters, or 81 with the prefix.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 secret.size());
  std::span<unsigned char> nonce(box.data(), crypto_secretbox_NONCEBYTES);
  // A nonce must not repeat under the same key. It is no secret, and it is stored in front because
  // open needs it again.
  nonce_(nonce);
  crypto_secretbox_easy(box.data() + nonce.size(),
                        reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                        nonce.data(), keys_.front().data());
  return std::string(kSealedPrefix) + base64_encode(box);
}

Opened Keyring::open(std::string_view stored) const {
  if (!is_sealed(stored)) return {std::string(stored), false};
  auto box = base64_decode(stored.substr(kSealedPrefix.size()));
  constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // Keeps the subtraction below from wrapping around. A box of exactly 40 bytes is valid and holds
  // an empty secret.
  if (!box || box->size() < kOverhead) return {std::nullopt, true};
  std::string plain(box->size() - kOverhead, '\0');
  for (const Key& key : keys_) {
    // Gives 0 only if the authentication tag matches, so a wrong key is noticed and the next one
    // is tried.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   box->data() + crypto_secretbox_NONCEBYTES,
                                   box->size() - crypto_secretbox_NONCEBYTES, box->data(),
                                   key.data()) == 0) {
      return {std::move(plain), false};
    }
  }
  return {std::nullopt, true};
}

bool is_sealed(std::string_view stored) { return stored.starts_with(kSealedPrefix); }

Result<std::string> seal(std::string_view secret) {
  QM_TRY_ASSIGN(auto keyring, current_keyring(true));
  return keyring->seal(secret);
}

Opened open(std::string_view stored) {
  // Checked before the keyring is fetched, so clear text never waits for a key search.
  if (!is_sealed(stored)) return {std::string(stored), false};
  auto keyring = current_keyring(false);
  // A failed key search is reported like a missing key, so the caller keeps the stored text.
  Opened opened = keyring ? (*keyring)->open(stored) : Opened{std::nullopt, true};
  if (!keyring) {
    log::warn(kTarget, "No master key available: " + keyring.error().chain());
  }
  if (opened.unopenable) warn_unopenable();
  return opened;
}

void use_keyring(std::shared_ptr<const Keyring> keyring) {
  auto& process = process_keyring();
  std::lock_guard lock(process.mutex);
  process.keyring = std::move(keyring);
  // Cleared as well, so that after a null keyring the next open searches the slots again.
  process.found_none = false;
}

}  // namespace quillmark::secrets
