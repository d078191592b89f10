#pragma once
// Installing an update on Linux: the package is the program's executable. It is written
// beside the running one, made executable, flushed to disk and renamed over it, so the
// old file stays whole until the new one is complete.

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace quillmark::shell::updater {

// The running executable's file, resolved from /proc/self/exe.
Result<std::filesystem::path> running_executable();

// Replaces `executable` with `package` (mode 0755) atomically.
Status replace_executable(const std::filesystem::path& executable, std::string_view package);

}  // namespace quillmark::shell::updater
