/*
 * Adapts a body that returns JSON text to the table's body type, passing its error on and wrapping
 * its text as a reply.
 */
#include "commands/json_text_body.h"

namespace quillmark::commands {

dispatch::CommandBody json_text_body(InvokeJsonTextBody body) {
  return [body = std::move(body)](const shell::Invoke& invoke) -> Result<dispatch::Reply> {
    auto reply = body(invoke);
    if (!reply) return std::move(reply).error();
    return dispatch::Reply::json_text(std::move(reply).value());
  };
}

}  // namespace quillmark::commands
