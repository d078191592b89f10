#include "commands/api_keys/store_api_key_request.h"

#include "contracts/debug/debug_text.h"

namespace quillmark::commands {

std::string debug_model_name(const std::optional<std::string>& name) {
  if (!name) return "None";
  return "Some(" + contracts::debug_quote(*name) + ")";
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
