/*
 * Maps the sign-in records to and from JSON through one field table per record. The read functions
 * parse an answer text with the table, and the write functions build an ordered JSON value from
 * the same table and dump it as compact text. Adding a member to a record therefore also means
 * adding it to its table.
 */
#include "auth/types.h"

#include <nlohmann/json.hpp>

#include "common/json/document_text.h"
#include "common/json/field_table.h"

namespace quillmark::auth {
namespace {

// A function-local static is built on the first call, so the table is ready even for a caller that
// runs while other files' globals are still being initialised.
const json::FieldTable<AuthConfig>& auth_config_fields() {
  static const json::FieldTable<AuthConfig> table{
      "AuthConfig",
      {json::field<&AuthConfig::domain>("domain"), json::field<&AuthConfig::client_id>("clientId"),
       json::field<&AuthConfig::audience>("audience")}};
  return table;
}

const json::FieldTable<TokenResponse>& token_response_fields() {
  static const json::FieldTable<TokenResponse> table{
      "TokenResponse",
      // Read as the token endpoint spells it, written as the page reads it.
      {json::field<&TokenResponse::access_token>("access_token", "accessToken"),
       json::field<&TokenResponse::id_token>("id_token", "idToken"),
       json::field<&TokenResponse::refresh_token>("refresh_token", "refreshToken"),
       json::field<&TokenResponse::expires_in>("expires_in", "expiresIn"),
       json::field<&TokenResponse::token_type>("token_type", "tokenType"),
       json::field<&TokenResponse::scope>("scope")}};
  return table;
}

const json::FieldTable<UserInfo>& user_info_fields() {
  static const json::FieldTable<UserInfo> table{
      "UserInfo",
      {json::field<&UserInfo::sub>("sub"), json::field<&UserInfo::name>("name"),
       json::field<&UserInfo::email>("email"),
       json::field<&UserInfo::email_verified>("emailVerified"),
       json::field<&UserInfo::picture>("picture")}};
  return table;
}

// Indent -1 gives one line without extra spaces, and non-ASCII characters are left unescaped. With
// the replace handler invalid UTF-8 becomes U+FFFD; the default handler would throw.
std::string dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

Result<TokenResponse> read_token_response_text(std::string_view text) {
  return json::read_struct_text(token_response_fields(), text);
}

Result<UserInfo> read_user_info_text(std::string_view text) {
  return json::read_struct_text(user_info_fields(), text);
}

// Spelling::Other selects the second name of a pair: a value read from `access_token` is written
// as `accessToken`.
std::string write_token_response(const TokenResponse& tokens) {
  return dump(json::struct_json(token_response_fields(), tokens, json::Spelling::Other).value());
}

std::string write_user_info(const UserInfo& user) {
  return dump(json::struct_json(user_info_fields(), user).value());
}

}  // namespace quillmark::auth

namespace quillmark::json {

// Lets the generic reader decode an AuthConfig nested in another record, such as the `config`
// member of the commands' arguments.
Result<auth::AuthConfig> JsonRead<auth::AuthConfig>::read(const Json& value) {
  return read_struct(auth::auth_config_fields(), value);
}

}  // namespace quillmark::json
