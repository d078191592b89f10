#pragma once
// The shell's built-in commands ("plugin:NAME|COMMAND"). Each handler gets the call and
// the scopes its grants carry, reads its arguments with shell/ipc/decode_args.h (their
// structs are in arguments.h), and answers with a JSON value or raw bytes.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/result.h"
#include "shell/ipc/invoke.h"
#include "shell/permissions/access_list.h"

namespace quillmark::shell::plugins {

using PluginReply = std::variant<Json, Bytes>;

struct PluginCall {
  const Invoke& invoke;
  std::vector<const permissions::Scope*> scopes;
};

using PluginHandler = std::function<Result<PluginReply>(const PluginCall& call)>;
using PluginTable = std::map<std::string, PluginHandler, std::less<>>;

}  // namespace quillmark::shell::plugins
