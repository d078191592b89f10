#include "shell/ipc/envelope.h"

#include <sodium.h>

#include "common/json/value_text.h"
#include "shell/app_origin.h"

namespace quillmark::shell::ipc {
namespace {

// The deepest nesting of arrays and objects in a JSON text, or more than `limit` as soon
// as that is seen. Brackets inside strings do not count.
bool nested_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Steps over the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[" passes and the third bracket of "[[[" ends the scan.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The check on depth above keeps a stray closing bracket from wrapping the unsigned count;
      // the parser deals with such text later.
      --depth;
    }
  }
  return false;
}

}  // namespace

Result<CallMessage> parse_call_message(std::string_view text, const CallMessageLimits& limits) {
  if (text.size() > limits.max_bytes) {
    return Error("IPC message too large: more than " + std::to_string(limits.max_bytes) + " bytes");
  }
  if (nested_deeper_than(text, limits.max_depth)) {
    return Error("IPC message nested too deeply: more than " + std::to_string(limits.max_depth) +
                 " levels");
  }
  // Without exceptions, bad JSON comes back as a discarded value, which the next line turns into
  // an error.
  Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded() || !message.is_object()) return Error("malformed IPC message");
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return Error("IPC message without a command");

  CallMessage call;
  call.command = cmd->get<std::string>();
  // "bytes" wins when both keys are present; with neither, the payload stays an empty object.
  if (auto bytes = message.find("bytes"); bytes != message.end()) {
    if (!bytes->is_string()) return Error("malformed IPC bytes payload");
    QM_TRY_ASSIGN(Bytes raw, base64_decode(bytes->get_ref<const std::string&>()));
    call.payload = std::move(raw);
  } else if (auto payload = message.find("payload"); payload != message.end()) {
    call.payload = *payload;
  }
  if (auto headers = message.find("headers"); headers != message.end() && headers->is_object()) {
    for (const auto& [name, value] : headers->items()) {
      // Headers whose value is not a string are left out without failing the call.
      if (value.is_string()) call.headers.emplace_back(name, value.get<std::string>());
    }
  }
  return call;
}

std::string encode_reply(const InvokeResponse& response) {
  switch (response.kind) {
    case InvokeResponse::Kind::Json: {
      // Written once, into a text of its final size: the value is copied in, not re-encoded.
      constexpr std::string_view kPrefix = "{\"ok\":true,\"value\":";
      // An empty text would leave nothing after "value": and break the JSON, so it is sent as
      // null.
      std::string_view value = response.text.empty() ? std::string_view("null") : response.text;
      std::string out;
      out.reserve(kPrefix.size() + value.size() + 1);
      out.append(kPrefix).append(value).push_back('}');
      return out;
    }
    case InvokeResponse::Kind::Bytes:
      return "{\"ok\":true,\"bytes\":\"" + base64_encode(response.bytes) + "\"}";
    case InvokeResponse::Kind::Error:
      break;
  }
  return encode_error_reply(response.text);
}

std::string encode_error_reply(std::string_view text) {
  return json::value_text(Json{{"ok", false}, {"error", std::string(text)}});
}

bool is_app_page(std::string_view url) {
  if (!url.starts_with(kAppOrigin)) return false;
  return url.size() == kAppOrigin.size() || url[kAppOrigin.size()] == '/';
}

std::string make_call_key() {
  [[maybe_unused]] static const bool ready = sodium_init() >= 0;
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  // 32 bytes give 64 digits, and sodium_bin2hex also writes a NUL, hence 65 characters and the
  // pop_back below.
  std::string hex(sizeof raw * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw, sizeof raw);
  hex.pop_back();
  return hex;
}

Result<std::string_view> strip_call_key(std::string_view message, std::string_view key) {
  // The length is tested first so that the comparison stays inside the message. An empty key is
  // refused because it would match every message.
  if (key.empty() || message.size() < key.size() ||
      sodium_memcmp(message.data(), key.data(), key.size()) != 0) {
    return Error(foreign_frame_refusal());
  }
  // The result is a view into the caller's buffer, which must outlive it.
  message.remove_prefix(key.size());
  return message;
}

std::string foreign_frame_refusal() {
  return "IPC calls are only served to the application's top frame";
}

std::string foreign_page_refusal() { return "IPC calls are only served to app://localhost/"; }

std::string base64_encode(const Bytes& bytes) {
  // The length macro counts the NUL: 3 bytes need 4 characters plus 1.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

Result<Bytes> base64_decode(std::string_view text) {
  // Room for 3 bytes per 4 characters, plus 3 for an incomplete group: "QUI=" reserves 6 and is
  // cut to the 2 decoded.
  Bytes out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return Error("malformed base64 in IPC message");
  }
  out.resize(length);
  return out;
}

}  // namespace quillmark::shell::ipc
