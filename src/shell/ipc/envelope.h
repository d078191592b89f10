#pragma once
// The bridge's wire format between the page script and the native side.
//
// Page to native, one text per call: the bridge's call key (bridge_script.h), then JSON:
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

// Bounds checked before a message is parsed: a tree nested deeper than the program's
// recursive JSON code can walk, or a text larger than any real call, is refused with a
// plain error text and the program goes on.
struct CallMessageLimits {
  std::size_t max_bytes = std::size_t{64} << 20;
  std::size_t max_depth = 256;
};

// The JSON text of a call (the key already taken off).
Result<CallMessage> parse_call_message(std::string_view text, const CallMessageLimits& limits = {});

// A fresh random key for this run: 64 hexadecimal digits.
std::string make_call_key();

// The message after its leading `key`; an error for a message that does not start with it.
Result<std::string_view> strip_call_key(std::string_view message, std::string_view key);

// "IPC calls are only served to the application's top frame"
std::string foreign_frame_refusal();

std::string encode_reply(const InvokeResponse& response);
std::string encode_error_reply(std::string_view text);

// True for the application's own pages: "app://localhost" and below "app://localhost/".
bool is_app_page(std::string_view url);

// "IPC calls are only served to app://localhost/"
std::string foreign_page_refusal();

std::string base64_encode(const Bytes& bytes);
Result<Bytes> base64_decode(std::string_view text);

}  // namespace quillmark::shell::ipc
