#pragma once
// Command bodies that write their reply as JSON text themselves, so it keeps declaration
// order and exact bytes.

#include <functional>
#include <string>
#include <type_traits>

#include "dispatch/command_table.h"

namespace quillmark::commands {

template <class Args>
using JsonTextBody = std::function<Result<std::string>(const Args& args)>;

inline constexpr const char* kNullReply = "null";

// Adds `name` with its decoded arguments and a body that answers JSON text.
template <class Args>
void add_json_text_command(dispatch::CommandTable& table, std::string name,
                           const json::FieldTable<Args>& fields,
                           std::type_identity_t<JsonTextBody<Args>> body) {
  table.add(std::move(name), fields,
            [body = std::move(body)](const Args& args) -> Result<dispatch::Reply> {
              auto reply = body(args);
              if (!reply) return std::move(reply).error();
              return dispatch::Reply::json_text(std::move(reply).value());
            });
}

}  // namespace quillmark::commands
