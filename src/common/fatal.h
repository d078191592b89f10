#pragma once
// A fatal stop: a broken invariant during start-up or in a window hook. The message goes
// to standard error, after the log records written before it, and the process ends with
// exit code 101.

#include <string_view>

namespace quillmark {

[[noreturn]] void fatal(std::string_view message);

}  // namespace quillmark
