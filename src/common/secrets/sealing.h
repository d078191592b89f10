#pragma once
// Secrets at rest (API keys, the PKCE verifier, the refresh token) are stored sealed:
// libsodium crypto_secretbox under a per-user 32-byte master key, written as text with a
// fixed prefix so that a value still in the clear is recognised and read. The master
// key lives in the Secret Service when one answers within a short time-out, else in a
// 0600 file under $XDG_STATE_HOME/com.quillmark.app/; both are looked in before a new
// key is made.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace quillmark::secrets {

// What a stored text turned out to be.
struct Opened {
  // The secret, when the text was in the clear or opened with a known key.
  std::optional<std::string> value;
  // True when the text is sealed but no known key opens it (a file from another user):
  // the caller keeps the stored text unchanged and uses no value.
  bool unopenable = false;
};

// "qm-sealed:v1:" followed by base64 of nonce and ciphertext.
inline constexpr std::string_view kSealedPrefix = "qm-sealed:v1:";

bool is_sealed(std::string_view stored);

// The sealed text for `secret`.
Result<std::string> seal(std::string_view secret);

// Opens a stored text: clear text is returned as it is.
Opened open(std::string_view stored);

using Key = std::array<unsigned char, 32>;
// Fills the buffer with a fresh nonce; random unless a test needs exact texts.
using NonceSource = std::function<void(std::span<unsigned char> nonce)>;

// The known master keys: seals with the first, opens with whichever opens the value.
class Keyring {
 public:
  explicit Keyring(std::vector<Key> keys, NonceSource nonce = {});

  bool empty() const { return keys_.empty(); }
  Result<std::string> seal(std::string_view secret) const;
  Opened open(std::string_view stored) const;

 private:
  std::vector<Key> keys_;
  NonceSource nonce_;
};

// Puts `keyring` in place of the process's own (tests); null goes back to the master keys
// found in the Secret Service and the key file.
void use_keyring(std::shared_ptr<const Keyring> keyring);

}  // namespace quillmark::secrets
