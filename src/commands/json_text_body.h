#pragma once
// Command bodies that write their reply as JSON text themselves, so it keeps declaration
// order and exact bytes.

#include <functional>
#include <string>

#include "dispatch/command_table.h"

namespace quillmark::commands {

using JsonTextBody = std::function<Result<std::string>(const shell::Invoke& invoke)>;

inline constexpr const char* kNullReply = "null";

dispatch::CommandBody json_text_body(JsonTextBody body);

}  // namespace quillmark::commands
