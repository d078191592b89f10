// The bridge's call messages from the page. A message is accepted only within its bounds
// (size, and nesting as deep as the parsed tree really is); an accepted call written back
// as a message reads back the same; the reply envelope carries a value or an error text
// that the page reads back unchanged.

#include <algorithm>

#include "common/text/utf8.h"
#include "fuzz/fuzz_support.h"
#include "shell/ipc/envelope.h"

namespace {

using namespace quillmark::shell;
using namespace quillmark::shell::ipc;
using quillmark::fuzz::check;

std::size_t depth_of(const Json& value) {
  if (!value.is_structured()) return 0;
  std::size_t deepest = 0;
  for (const auto& element : value) deepest = std::max(deepest, depth_of(element));
  return deepest + 1;
}

Json message_of(const CallMessage& call) {
  Json message = {{"cmd", call.command}, {"headers", Json::object()}};
  for (const auto& [name, value] : call.headers) message["headers"][name] = value;
  if (const auto* bytes = std::get_if<Bytes>(&call.payload)) {
    message["bytes"] = base64_encode(*bytes);
  } else {
    message["payload"] = std::get<Json>(call.payload);
  }
  return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = quillmark::fuzz::as_text(data, size);
  const CallMessageLimits tight{4096, 8};
  if (auto bounded = parse_call_message(text, tight)) {
    check(text.size() <= tight.max_bytes, "a message over the size bound");
    if (const auto* payload = std::get_if<Json>(&bounded->payload)) {
      check(depth_of(*payload) + 1 <= tight.max_depth, "a message over the depth bound",
            payload->dump());
    }
  }

  auto call = parse_call_message(text);
  if (!call) return 0;
  const Json message = message_of(*call);
  auto again = parse_call_message(message.dump());
  check(static_cast<bool>(again), "an accepted call written back is refused", message.dump());
  check(again->command == call->command && again->payload == call->payload,
        "an accepted call reads back differently", message.dump());
  check(again->headers == call->headers, "the headers read back differently");

  if (const auto* payload = std::get_if<Json>(&call->payload)) {
    const Json reply = Json::parse(encode_reply({InvokeResponse::Kind::Json, payload->dump(), {}}));
    check(reply == Json{{"ok", true}, {"value", *payload}}, "the value's reply reads differently");
  }
  if (quillmark::text::lossy_utf8(call->command) == call->command) {
    const Json refusal = Json::parse(encode_error_reply(call->command));
    check(refusal == Json{{"ok", false}, {"error", call->command}},
          "an error reply reads differently");
  }
  return 0;
}
