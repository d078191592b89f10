#pragma once
// Threads lent out for one long piece of work each (a connection's whole life). A thread
// whose work has returned parks and waits for the next one instead of ending, so a command
// that opens a connection does not pay for creating a thread. At most kMaxParkedThreads
// wait; past that, a thread whose work has returned ends.

#include <cstddef>

namespace quillmark::db::detail {

inline constexpr std::size_t kMaxParkedThreads = 8;

// Runs `body(context)` on a thread of its own, the most recently parked one or a new one,
// and returns at once. A thread that cannot be created stops the program.
void run_on_lent_thread(void (*body)(void*), void* context);

// Threads waiting for work now (each one a live thread of the process).
std::size_t parked_threads();

// Threads running a body now (for a connection: from its open until it has closed).
std::size_t lent_threads();

}  // namespace quillmark::db::detail
