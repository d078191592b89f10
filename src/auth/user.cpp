/*
 * Fetches a user's profile with a bearer token, and clears the stored sign-in values. Logout works
 * on the store alone and sends no request itself.
 */
#include "auth/user.h"

#include "common/http/http_client.h"

namespace quillmark::auth {

Result<UserInfo> get_user_info(const std::string& access_token, const std::string& domain) {
  http::Request request;
  request.url = "https://" + domain + "/userinfo";
  request.headers = {{"Authorization", "Bearer " + access_token}};
  QM_TRY_ASSIGN(http::Response response, http::send(request));
  // The error carries the status text but not the answer's body.
  if (response.status < 200 || response.status > 299) {
    return Error("Failed to get user info: " + http::status_text(response.status));
  }
  auto user = read_user_info_text(response.text());
  if (!user) return Error("error decoding response body: " + user.error().outermost());
  return user;
}

// Each result is dropped so that one failed removal does not keep the next from being tried.
void logout(const AuthStore& store) {
  (void)store.delete_key_and_save(kRefreshTokenKey);
  (void)store.delete_key_and_save(kPkceVerifierKey);
  (void)store.delete_key_and_save(kOauthStateKey);
}

}  // namespace quillmark::auth
