#include "commands/json_text_body.h"

namespace quillmark::commands {

dispatch::CommandBody json_text_body(JsonTextBody body) {
  return [body = std::move(body)](const shell::Invoke& invoke) -> Result<dispatch::Json> {
    auto reply = body(invoke);
    if (!reply) return std::move(reply).error();
    // The responder answers once: the dispatcher's own resolve after this one is dropped.
    invoke.responder.resolve_json_text(std::move(reply).value());
    return dispatch::Json();
  };
}

}  // namespace quillmark::commands
