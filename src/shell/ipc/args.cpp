#include "shell/ipc/args.h"

namespace quillmark::shell {

Error invalid_args(std::string_view command, std::string_view key, std::string_view reason) {
  return Error("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
               "`: " + std::string(reason));
}

Error missing_required_key(std::string_view command, std::string_view key) {
  return invalid_args(
      command, key,
      "command " + std::string(command) + " missing required key " + std::string(key));
}

namespace detail {

Result<const json::Json*> lookup(const Invoke& invoke, std::string_view key) {
  const json::Json* payload = invoke.json_payload();
  if (payload == nullptr) {
    return invalid_args(invoke.command, key,
                        "command " + invoke.command + " expected a value for key " +
                            std::string(key) + " but the IPC call used a bytes payload");
  }
  if (!payload->is_object()) return static_cast<const json::Json*>(nullptr);
  auto found = payload->find(key);
  if (found == payload->end()) return static_cast<const json::Json*>(nullptr);
  return &*found;
}

}  // namespace detail
}  // namespace quillmark::shell
