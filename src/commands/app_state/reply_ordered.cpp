/*
 * Turns ordered JSON into a reply by implicit conversion.
 */
#include "commands/app_state/reply_ordered.h"

namespace quillmark::commands {

dispatch::Reply reply_ordered(const nlohmann::ordered_json& value) { return value; }

}  // namespace quillmark::commands
