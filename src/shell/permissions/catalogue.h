#pragma once
// The permissions the capability may name: what each one allows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/permissions/access_list.h"

namespace quillmark::shell::permissions {

struct Permission {
  // Command names of the plugin, without the "plugin:NAME|" prefix.
  std::vector<std::string> commands;
  // Values the permission adds to its plugin's global scope.
  std::vector<Json> global_allow;
};

// A permission or permission set by its full identifier ("fs:allow-app-read",
// "core:window:default", "core:default"). A set expands into the permissions it names.
std::optional<std::vector<std::string>> expand_permission_set(std::string_view identifier);
std::optional<Permission> find_permission(std::string_view identifier);

// "core:window:default" -> "window"; "fs:allow-create" -> "fs".
std::string plugin_of(std::string_view identifier);

}  // namespace quillmark::shell::permissions
