#pragma once
// Calls a sign-in command through the real dispatcher table and waits for its answer.

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "auth/login.h"
#include "auth/register.h"
#include "auth/support/function_opener.h"
#include "dispatch/command_table.h"
#include "shell/plugins/oauth/callback_service.h"
#include "shell/plugins/store/store_service.h"
#include "support/answer.h"

namespace quillmark::testing {

struct Answer {
  bool ok = false;
  std::string text;  // the JSON text of the reply, or the error text

  nlohmann::json json() const { return nlohmann::json::parse(text, nullptr, false); }
};

// The program's stores and callback servers; the browser and the wait as the test says.
inline auth::AuthServices sign_in_services(
    std::shared_ptr<shell::Opener> opener = std::make_shared<FunctionOpener>(),
    std::chrono::milliseconds callback_timeout = auth::kCallbackTimeout) {
  return {.opener = std::move(opener),
          .callback_servers = shell::oauth::loopback_callback_servers(),
          .stores = shell::store::app_data_stores(),
          .callback_timeout = callback_timeout};
}

inline Answer call(const std::string& command, nlohmann::json args,
                   auth::AuthServices services = sign_in_services()) {
  dispatch::CommandTable table;
  commands::register_auth_commands(table, std::move(services));
  shell::Invoke invoke;
  invoke.command = command;
  invoke.payload = std::move(args);
  invoke.webview_label = "main";
  auto response = answer_of(std::move(invoke), [&table](shell::Invoke&& call) {
    return table.dispatch(std::move(call));
  });
  if (!response) return {false, "not dispatched"};
  return {response->kind == shell::InvokeResponse::Kind::Json, response->text};
}

}  // namespace quillmark::testing
