/*
 * Header lookup and name handling for IPC calls.
 */
#include "shell/ipc/invoke.h"

#include <strings.h>

namespace quillmark::shell {

// Ignores letter case; the first match wins.
const std::string* Invoke::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
      return &value;
    }
  }
  return nullptr;
}

// The name must already have passed is_plugin_command, as the prefix is removed unchecked.
// "plugin:shell|open" gives "shell".
std::string_view plugin_of_command(std::string_view name) {
  name.remove_prefix(kPluginCommandPrefix.size());
  return name.substr(0, name.find('|'));
}

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

}  // namespace quillmark::shell
