#pragma once
// Secrets at rest (API keys, the PKCE verifier, the refresh token) are stored sealed:
// libsodium crypto_secretbox under a per-user 32-byte master key, written as text with a
// fixed prefix so that a value still in the clear is recognised and read. The master
// key lives in the Secret Service when one answers within a short time-out, else in a
// 0600 file under $XDG_STATE_HOME/com.quillmark.app/; both are looked in before a new
// key is made.

#include <optional>
#include <string>
#include <string_view>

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

bool is_sealed(std::string_view stored);

// The sealed text for `secret`.
Result<std::string> seal(std::string_view secret);

// Opens a stored text: clear text is returned as it is.
Opened open(std::string_view stored);

}  // namespace quillmark::secrets
