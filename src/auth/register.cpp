#include "auth/register.h"

#include "auth/login.h"
#include "auth/tokens.h"
#include "auth/user.h"
#include "dispatch/args.h"
#include "shell/app.h"

namespace quillmark::commands {
namespace {

using dispatch::Json;

// The reply written as exact JSON text (members in declaration order).
dispatch::Reply reply_text(std::string json_text) {
  return dispatch::Reply::json_text(std::move(json_text));
}

Result<dispatch::Reply> login_command(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(auto config, dispatch::required<auth::AuthConfig>(invoke, "config"));
  if (!invoke.app) return Error("Failed to open browser: no application");
  QM_TRY_ASSIGN(std::string reply, auth::login(*invoke.app, config));
  return dispatch::Reply(Json(std::move(reply)));
}

Result<dispatch::Reply> exchange_command(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(auto config, dispatch::required<auth::AuthConfig>(invoke, "config"));
  QM_TRY_ASSIGN(auto code_and_redirect, dispatch::required_text(invoke, "codeAndRedirect"));
  QM_TRY_ASSIGN(auto tokens, auth::exchange_code_for_tokens(config, code_and_redirect));
  return reply_text(auth::write_token_response(tokens));
}

Result<dispatch::Reply> refresh_command(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(auto config, dispatch::required<auth::AuthConfig>(invoke, "config"));
  QM_TRY_ASSIGN(auto tokens, auth::refresh_access_token(config));
  return reply_text(auth::write_token_response(tokens));
}

Result<dispatch::Reply> user_info_command(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(auto access_token, dispatch::required_text(invoke, "accessToken"));
  QM_TRY_ASSIGN(auto domain, dispatch::required_text(invoke, "domain"));
  QM_TRY_ASSIGN(auto user, auth::get_user_info(access_token, domain));
  return reply_text(auth::write_user_info(user));
}

Result<dispatch::Reply> logout_command(const shell::Invoke&) {
  auth::logout();
  return dispatch::Reply::null();
}

}  // namespace

void register_auth_commands(dispatch::CommandTable& table) {
  table.add("login", login_command);
  table.add("exchange_code_for_tokens", exchange_command);
  table.add("refresh_access_token", refresh_command);
  table.add("get_user_info", user_info_command);
  table.add("logout", logout_command);
}

}  // namespace quillmark::commands
