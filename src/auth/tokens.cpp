/*
 * Trades a grant for tokens by posting a form to the configured domain's token endpoint. The
 * exchange needs a PKCE verifier already in the store and uses it up; the refresh needs the
 * refresh token that an earlier exchange or refresh saved. Both then follow the same path: check
 * the transport, check the status, parse the text, save a new refresh token and return the whole
 * set.
 */
#include "auth/tokens.h"

#include <vector>

#include "auth/auth_store.h"
#include "common/http/http_client.h"

namespace quillmark::auth {
namespace {

std::string token_endpoint(const AuthConfig& config) {
  return "https://" + config.domain + "/oauth/token";
}

bool is_success(long status) { return status >= 200 && status <= 299; }

// Starts with one empty part, so back() is valid from the first character, and empty pieces are
// kept: "a|b" gives two parts, "a|" gives "a" and "", and an empty text gives one empty part.
std::vector<std::string> split_at_bars(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '|') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// An answer without a refresh token counts as success and leaves the stored one in place for the
// next refresh.
Status keep_refresh_token(const AuthStore& store, const TokenResponse& tokens) {
  if (!tokens.refresh_token) return ok_status();
  return store.set_value_and_save(kRefreshTokenKey, *tokens.refresh_token);
}

}  // namespace

Result<TokenResponse> exchange_code_for_tokens(const AuthStore& store, const AuthConfig& config,
                                               const std::string& code_and_redirect) {
  const auto parts = split_at_bars(code_and_redirect);
  // Exactly one bar is accepted, so a bar inside the redirect address makes three parts and is
  // refused. The test precedes the verifier's removal, so a malformed argument does not use the
  // verifier up.
  if (parts.size() != 2) return Error("Invalid code and redirect format");

  QM_TRY_ASSIGN(auto verifier, store.get_value(kPkceVerifierKey));
  if (!verifier) return Error("PKCE verifier not found");
  // Gone before the request, whatever its outcome: a code is exchanged once.
  (void)store.delete_key_and_save(kPkceVerifierKey);

  // OAuth requires redirect_uri to match the one used in the authorization request, which is why
  // it travels together with the code.
  auto response =
      http::send(http::form_post(token_endpoint(config), {{"grant_type", "authorization_code"},
                                                          {"client_id", config.client_id},
                                                          {"code", parts[0]},
                                                          {"redirect_uri", parts[1]},
                                                          {"code_verifier", *verifier}}));
  if (!response) return Error("Token exchange request failed: " + response.error().outermost());
  if (!is_success(response->status)) return Error("Token exchange failed: " + response->text());

  const std::string text = response->text();
  auto tokens = read_token_response_text(text);
  if (!tokens) {
    return Error("Failed to parse token response: " + tokens.error().outermost() +
                 ". Response was: " + text);
  }
  QM_TRY(keep_refresh_token(store, *tokens));
  return tokens;
}

// Unlike the verifier, the stored refresh token is not removed before the request, so after a
// failed request it is still there for another attempt.
Result<TokenResponse> refresh_access_token(const AuthStore& store, const AuthConfig& config) {
  QM_TRY_ASSIGN(auto refresh_token, store.get_value(kRefreshTokenKey));
  if (!refresh_token) return Error("Refresh token not found");

  auto response =
      http::send(http::form_post(token_endpoint(config), {{"grant_type", "refresh_token"},
                                                          {"client_id", config.client_id},
                                                          {"refresh_token", *refresh_token}}));
  if (!response) return Error("Token refresh request failed: " + response.error().outermost());
  if (!is_success(response->status)) return Error("Token refresh failed: " + response->text());

  auto tokens = read_token_response_text(response->text());
  if (!tokens) {
    return Error("Failed to parse token response: error decoding response body: " +
                 tokens.error().outermost());
  }
  // Runs before the tokens are returned, so a failed save makes the command fail.
  QM_TRY(keep_refresh_token(store, *tokens));
  return tokens;
}

}  // namespace quillmark::auth
