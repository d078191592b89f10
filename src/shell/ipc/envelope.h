#pragma once
// The bridge's wire format between the page script and the native side.
//
// Page to native, one JSON text per call:
//   {"cmd": "<name>", "payload": <JSON value>, "headers": {"<name>": "<value>", ...}}
// or, for raw bytes, "bytes": "<base64>" in place of "payload".
// Native to page, one JSON text per answer (a plain rejection from WebKit would arrive as
// an Error object; the envelope lets the page reject with the bare text):
//   {"ok":true,"value":<JSON>}  {"ok":true,"bytes":"<base64>"}  {"ok":false,"error":"<text>"}

#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/ipc/invoke.h"

namespace quillmark::shell::ipc {

// The name under which the page reaches the native handler.
inline constexpr std::string_view kMessageHandlerName = "quillmark";

struct CallMessage {
  std::string command;
  std::variant<Json, Bytes> payload = Json::object();
  Headers headers;
};

Result<CallMessage> parse_call_message(std::string_view text);

std::string encode_reply(const InvokeResponse& response);
std::string encode_error_reply(std::string_view text);

// True for the application's own pages: "app://localhost" and below "app://localhost/".
bool is_app_page(std::string_view url);

// "IPC calls are only served to app://localhost/"
std::string foreign_page_refusal();

std::string base64_encode(const Bytes& bytes);
Result<Bytes> base64_decode(std::string_view text);

}  // namespace quillmark::shell::ipc
