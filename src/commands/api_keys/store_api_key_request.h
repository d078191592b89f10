#pragma once
// The `request` of store_user_api_key (snake_case keys).

#include <optional>
#include <string>

#include "app_state/preference_json.h"

namespace quillmark::commands {

struct StoreApiKeyRequest {
  app_state::ClientType provider = app_state::ClientType::OpenAI;
  std::optional<std::string> model_name;
  std::string api_key;
  std::optional<std::string> base_url;
};

// How logs show an optional model name: None, or Some("name") with the name escaped.
std::string debug_model_name(const std::optional<std::string>& name);

}  // namespace quillmark::commands

namespace quillmark::json {
template <>
struct JsonRead<commands::StoreApiKeyRequest> {
  static Result<commands::StoreApiKeyRequest> read(const Json& value);
};
}  // namespace quillmark::json
