#pragma once
// One IPC call from the page, as the shell hands it on: the command name, its payload
// (a JSON value, normally an object of named arguments, or raw bytes with headers), the
// calling web view and the one-shot responder back to the page.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/json/value_text.h"

namespace quillmark::shell {

class App;

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct InvokeResponse {
  enum class Kind { Json, Bytes, Error };
  Kind kind = Kind::Json;
  std::string text;  // compact JSON text for Kind::Json, the error text for Kind::Error
  Bytes bytes;       // Kind::Bytes
};

// Sends the call's one answer back to the page. Copies share the one-shot state: the
// first answer wins and later ones are dropped.
class Responder {
 public:
  using Send = std::function<void(InvokeResponse)>;

  Responder() = default;
  explicit Responder(Send send) : state_(std::make_shared<State>()) {
    state_->send = std::move(send);
  }

  // Text that is not UTF-8 is written as the commands' writers write it (json/value_text.h).
  void resolve(const Json& value) const {
    answer({InvokeResponse::Kind::Json, json::value_text(value), {}});
  }
  // Answers with JSON text the caller wrote itself, so member order and bytes stay as written.
  void resolve_json_text(std::string json_text) const {
    answer({InvokeResponse::Kind::Json, std::move(json_text), {}});
  }
  void resolve_bytes(Bytes bytes) const {
    answer({InvokeResponse::Kind::Bytes, {}, std::move(bytes)});
  }
  void reject(std::string text) const {
    answer({InvokeResponse::Kind::Error, std::move(text), {}});
  }

 private:
  struct State {
    Send send;
    std::atomic<bool> answered{false};
  };

  void answer(InvokeResponse response) const {
    if (!state_ || state_->answered.exchange(true)) return;
    if (state_->send) state_->send(std::move(response));
  }

  std::shared_ptr<State> state_;
};

struct Invoke {
  std::string command;
  std::variant<Json, Bytes> payload = Json::object();
  Headers headers;
  std::string webview_label;  // the calling web view, "main" for the program's window
  std::string origin_url;     // the address the calling web view showed
  std::shared_ptr<App> app;
  Responder responder;

  bool has_bytes_payload() const { return std::holds_alternative<Bytes>(payload); }
  const Json* json_payload() const { return std::get_if<Json>(&payload); }
  const std::string* header(std::string_view name) const;
};

// Built-in shell commands are named "plugin:NAME|COMMAND".
inline constexpr std::string_view kPluginCommandPrefix = "plugin:";
inline bool is_plugin_command(std::string_view name) {
  return name.starts_with(kPluginCommandPrefix);
}
// NAME of "plugin:NAME|COMMAND" (all after the prefix when there is no "|").
std::string_view plugin_of_command(std::string_view name);

// The refusal of a call that no handler takes: "Command <name> not found".
std::string command_not_found(std::string_view name);

// For the runtime's barrier (runtime::spawn): answers the call "Command <name> failed:
// <what>" when an exception left its handler. Take it before the invoke moves into the task.
std::function<void(const std::string& what)> answer_failure(const Invoke& invoke);

}  // namespace quillmark::shell
