#pragma once

#include <string>

#include "common/result.h"
#include "shell/ipc/invoke.h"

namespace quillmark::commands::files {

inline constexpr const char* kCommandsTarget = "commands::files";

Result<std::string> add_file(const shell::Invoke& invoke);
Result<std::string> get_file(const shell::Invoke& invoke);
Result<std::string> delete_file(const shell::Invoke& invoke);

}  // namespace quillmark::commands::files
