#pragma once
// The token endpoint: the authorization code (with the stored PKCE verifier) or the
// stored refresh token traded for a token set. A refresh token in the answer replaces
// the stored one. No answer text or token is ever logged.

#include <string>

#include "auth/auth_store.h"
#include "auth/types.h"
#include "common/result.h"

namespace quillmark::auth {

// `code_and_redirect` is login's reply: the code, "|" and the redirect address.
Result<TokenResponse> exchange_code_for_tokens(const AuthStore& store, const AuthConfig& config,
                                               const std::string& code_and_redirect);

Result<TokenResponse> refresh_access_token(const AuthStore& store, const AuthConfig& config);

}  // namespace quillmark::auth
