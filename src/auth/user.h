#pragma once
// The profile of an access token's holder, and forgetting the sign-in on this machine.

#include <string>

#include "auth/auth_store.h"
#include "auth/types.h"
#include "common/result.h"

namespace quillmark::auth {

Result<UserInfo> get_user_info(const std::string& access_token, const std::string& domain);

// Removes the refresh token, the verifier and the state, saving after each; never fails.
void logout(const AuthStore& store);

}  // namespace quillmark::auth
