#pragma once
// The preference commands' replies: members in declaration order.

#include <nlohmann/json.hpp>

#include "dispatch/command_table.h"

namespace quillmark::commands {

dispatch::Reply reply_ordered(const nlohmann::ordered_json& value);

}  // namespace quillmark::commands
