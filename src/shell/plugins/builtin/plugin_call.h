#pragma once
// The shell's built-in commands ("plugin:NAME|COMMAND"). Each handler gets the call and
// the scopes its grants carry, and answers with a JSON value or raw bytes.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/json/read.h"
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

// A member of the call's JSON payload; absent (or a bytes payload) gives null.
const Json& argument(const Invoke& invoke, std::string_view key);

// A required member read as T, or an error naming it.
template <class T>
Result<T> required_argument(const Invoke& invoke, std::string_view key) {
  const Json& value = argument(invoke, key);
  if (value.is_null()) return Error("missing required argument `" + std::string(key) + "`");
  auto read = json::read<T>(value);
  if (!read)
    return Error("invalid argument `" + std::string(key) + "`: " + read.error().outermost());
  return read;
}

}  // namespace quillmark::shell::plugins
