#include "auth/register.h"

#include <memory>

#include "auth/login.h"
#include "auth/tokens.h"
#include "auth/user.h"

namespace quillmark::commands {
namespace {

using auth::AuthConfig;

struct ConfigArgs {
  AuthConfig config;
};
const json::FieldTable<ConfigArgs> kConfigArgs{"ConfigArgs",
                                               {json::field<&ConfigArgs::config>("config")}};

struct ExchangeArgs {
  AuthConfig config;
  std::string code_and_redirect;
};
const json::FieldTable<ExchangeArgs> kExchangeArgs{
    "ExchangeArgs",
    {json::field<&ExchangeArgs::config>("config"),
     json::field<&ExchangeArgs::code_and_redirect>("codeAndRedirect")}};

struct UserInfoArgs {
  std::string access_token;
  std::string domain;
};
const json::FieldTable<UserInfoArgs> kUserInfoArgs{
    "UserInfoArgs",
    {json::field<&UserInfoArgs::access_token>("accessToken"),
     json::field<&UserInfoArgs::domain>("domain")}};

}  // namespace

void register_auth_commands(dispatch::CommandTable& table, auth::AuthServices services) {
  const auto shared = std::make_shared<const auth::AuthServices>(std::move(services));
  const auto store = std::make_shared<const auth::AuthStore>(shared->stores);

  table.add("login", kConfigArgs, [shared](const ConfigArgs& args) -> Result<dispatch::Reply> {
    QM_TRY_ASSIGN(std::string reply, auth::login(*shared, args.config));
    return dispatch::Reply::value(std::move(reply));
  });
  table.add("exchange_code_for_tokens", kExchangeArgs,
            [store](const ExchangeArgs& args) -> Result<dispatch::Reply> {
              QM_TRY_ASSIGN(auto tokens, auth::exchange_code_for_tokens(*store, args.config,
                                                                        args.code_and_redirect));
              return dispatch::Reply::compact_text(auth::write_token_response(tokens));
            });
  table.add("refresh_access_token", kConfigArgs,
            [store](const ConfigArgs& args) -> Result<dispatch::Reply> {
              QM_TRY_ASSIGN(auto tokens, auth::refresh_access_token(*store, args.config));
              return dispatch::Reply::compact_text(auth::write_token_response(tokens));
            });
  table.add("get_user_info", kUserInfoArgs,
            [](const UserInfoArgs& args) -> Result<dispatch::Reply> {
              QM_TRY_ASSIGN(auto user, auth::get_user_info(args.access_token, args.domain));
              return dispatch::Reply::compact_text(auth::write_user_info(user));
            });
  table.add("logout", shell::kNoArgs, [store](const shell::NoArgs&) -> Result<dispatch::Reply> {
    auth::logout(*store);
    return dispatch::Reply::null();
  });
}

}  // namespace quillmark::commands
