/*
 * Looks up one member of the JSON payload by reference, so a member found lasts no longer than the
 * payload; anything missing gives one shared null.
 */
#include "shell/plugins/builtin/plugin_call.h"

namespace quillmark::shell::plugins {

const Json& argument(const Invoke& invoke, std::string_view key) {
  static const Json null_value;
  const Json* payload = invoke.json_payload();
  if (payload == nullptr || !payload->is_object()) return null_value;
  auto found = payload->find(key);
  return found == payload->end() ? null_value : *found;
}

}  // namespace quillmark::shell::plugins
