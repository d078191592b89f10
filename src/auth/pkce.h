#pragma once
// PKCE (RFC 7636, S256) and the OAuth state, drawn from the system's secure random source.

#include <string>
#include <string_view>

namespace quillmark::auth {

// 128 characters from the 66 unreserved characters of RFC 3986.
std::string make_code_verifier();
// base64url of the SHA-256 of the verifier, without padding: 43 characters.
std::string code_challenge(std::string_view verifier);
// 32 characters from A-Z, a-z and 0-9.
std::string make_state();

}  // namespace quillmark::auth
