#pragma once
// Calls a sign-in command through the real dispatcher table and waits for its answer.

#include <chrono>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "auth/login.h"
#include "auth/register.h"
#include "auth/support/function_opener.h"
#include "dispatch/command_table.h"
#include "shell/plugins/oauth/callback_service.h"
#include "shell/plugins/store/store_service.h"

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
  auto promise = std::make_shared<std::promise<Answer>>();
  auto answer = promise->get_future();
  shell::Invoke invoke;
  invoke.command = command;
  invoke.payload = std::move(args);
  invoke.webview_label = "main";
  invoke.responder = shell::Responder([promise](shell::InvokeResponse response) {
    promise->set_value({response.kind == shell::InvokeResponse::Kind::Json, response.text});
  });
  if (!table.dispatch(std::move(invoke))) return {false, "not dispatched"};
  return answer.get();
}

}  // namespace quillmark::testing
