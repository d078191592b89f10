#include "commands/api_keys/store_api_key_request.h"

#include <cstdio>

namespace quillmark::commands {

std::string debug_model_name(const std::optional<std::string>& name) {
  if (!name) return "None";
  std::string out = "Some(\"";
  for (unsigned char c : *name) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escaped[12];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\")";
}

}  // namespace quillmark::commands

namespace quillmark::json {

Result<commands::StoreApiKeyRequest> JsonRead<commands::StoreApiKeyRequest>::read(
    const Json& value) {
  namespace record = app_state::record;
  QM_TRY(record::expect_object(value, "StoreApiKeyRequest"));
  commands::StoreApiKeyRequest out;
  QM_TRY(record::required(value, "provider", out.provider));
  QM_TRY(record::optional(value, "model_name", out.model_name));
  QM_TRY(record::required(value, "api_key", out.api_key));
  QM_TRY(record::optional(value, "base_url", out.base_url));
  record::take_failure();
  return out;
}

}  // namespace quillmark::json
