#pragma once
// Calls a sign-in command through the real dispatcher table and waits for its answer.

#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "auth/register.h"
#include "dispatch/command_table.h"
#include "shell/app.h"

namespace quillmark::testing {

struct Answer {
  bool ok = false;
  std::string text;  // the JSON text of the reply, or the error text

  nlohmann::json json() const { return nlohmann::json::parse(text, nullptr, false); }
};

inline Answer call(const std::string& command, nlohmann::json args,
                   std::shared_ptr<shell::App> app = nullptr) {
  static const dispatch::CommandTable table = [] {
    dispatch::CommandTable t;
    commands::register_auth_commands(t);
    return t;
  }();
  auto promise = std::make_shared<std::promise<Answer>>();
  auto answer = promise->get_future();
  shell::Invoke invoke;
  invoke.command = command;
  invoke.payload = std::move(args);
  invoke.webview_label = "main";
  invoke.app = std::move(app);
  invoke.responder = shell::Responder([promise](shell::InvokeResponse response) {
    promise->set_value({response.kind == shell::InvokeResponse::Kind::Json, response.text});
  });
  if (!table.dispatch(std::move(invoke))) return {false, "not dispatched"};
  return answer.get();
}

}  // namespace quillmark::testing
