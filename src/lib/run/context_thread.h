#pragma once

#include "shell/context/context.h"

namespace quillmark::run {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// Builds the start-up context on a thread with an 8 MiB stack and waits for it. A thread
// that cannot start, or a build that fails inside it, stops the program (exit code 101).
shell::Context build_context_on_own_thread();

}  // namespace quillmark::run
