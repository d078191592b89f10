/*
 * Decodes the store command's request through a field table and renders a model name as one line
 * for the log.
 */
#include "commands/api_keys/store_api_key_request.h"

#include "common/text/debug_text.h"

namespace quillmark::commands {

std::string debug_model_name(const std::optional<std::string>& name) {
  return text::debug_value(name).one_line();
}

}  // namespace quillmark::commands

namespace quillmark::json {

Result<commands::StoreApiKeyRequest> JsonRead<commands::StoreApiKeyRequest>::read(
    const Json& value) {
  using R = commands::StoreApiKeyRequest;
  // Built once, on the first read. The reader goes by the order of these entries, so moving one
  // can change which bad field is met first.
  static const FieldTable<R> table{"StoreApiKeyRequest",
                                   {
                                       field<&R::provider>("provider"),
                                       field<&R::model_name>("model_name"),
                                       field<&R::api_key>("api_key"),
                                       field<&R::base_url>("base_url"),
                                   }};
  auto request = read_struct_in_field_order(table, value);
  // Runs only after a successful read, and its result is dropped; after a failed read nothing is
  // taken.
  if (request) take_failure();
  return request;
}

}  // namespace quillmark::json
