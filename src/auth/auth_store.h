#pragma once
// The sign-in store "quillmark-auth.json" in the app data folder: what must survive from
// one sign-in command to the next. The PKCE verifier and the refresh token are sealed at
// rest (a value found in the clear is still read); the OAuth state is kept as it is.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/plugins/store/store_service.h"

namespace quillmark::auth {

inline constexpr std::string_view kAuthStoreFile = "quillmark-auth.json";
inline constexpr std::string_view kPkceVerifierKey = "pkce_verifier";
inline constexpr std::string_view kOauthStateKey = "oauth_state";
inline constexpr std::string_view kRefreshTokenKey = "refresh_token";

class AuthStore {
 public:
  explicit AuthStore(std::shared_ptr<shell::store::StoreService> stores)
      : stores_(std::move(stores)) {}

  // The text under `key`, or none. Errors: "Failed to get store: ...", "Invalid value type
  // in store". A sealed value that no known key opens reads as none and stays in the file.
  Result<std::optional<std::string>> get_value(std::string_view key) const;

  // Sets `key` and writes the file at once. Errors: "Failed to get store: ...",
  // "Failed to save store: ...".
  Status set_value_and_save(std::string_view key, std::string_view value) const;

  // Removes `key` (absent is fine) and writes the file at once.
  Status delete_key_and_save(std::string_view key) const;

 private:
  Result<std::shared_ptr<shell::store::KeyValues>> open() const;

  std::shared_ptr<shell::store::StoreService> stores_;
};

}  // namespace quillmark::auth
