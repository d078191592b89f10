#pragma once
// The records that the sign-in commands exchange: the `config` argument, the token
// endpoint's answer (read in snake_case, replied in camelCase) and the user profile.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/json/read.h"
#include "common/result.h"

namespace quillmark::auth {

struct AuthConfig {
  std::string domain;  // host name of the sign-in service, without scheme or path
  std::string client_id;
  std::optional<std::string> audience;
};

struct TokenResponse {
  std::string access_token;
  std::optional<std::string> id_token;
  std::optional<std::string> refresh_token;
  std::uint64_t expires_in = 0;
  std::string token_type;
  std::optional<std::string> scope;
};

struct UserInfo {
  std::string sub;
  std::optional<std::string> name;
  std::optional<std::string> email;
  std::optional<bool> email_verified;
  std::optional<std::string> picture;
};

// An answer text of the sign-in service: members in text order, a declared key twice is
// an error ("duplicate field `access_token`"), undeclared members are ignored.
Result<TokenResponse> read_token_response_text(std::string_view text);
Result<UserInfo> read_user_info_text(std::string_view text);

// Compact JSON replies, members in declaration order, absent values as null.
std::string write_token_response(const TokenResponse& tokens);
std::string write_user_info(const UserInfo& user);

}  // namespace quillmark::auth

namespace quillmark::json {

// `config` as the page sends it: "domain", "clientId", optional "audience".
template <>
struct JsonRead<auth::AuthConfig> {
  static Result<auth::AuthConfig> read(const Json& value);
};

}  // namespace quillmark::json
