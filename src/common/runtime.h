#pragma once
// The shared multi-threaded runtime on which every command body runs. It is created on
// first use (by the setup hook or the first command, whichever comes first) and lives
// until the process ends. Bodies may block (dialogs, database replies, network), so the
// pool is wider than the processor count.

#include <functional>

namespace asio {
class thread_pool;
}

namespace quillmark::runtime {

asio::thread_pool& shared();

// Starts `task` on the shared runtime and returns at once.
void spawn(std::function<void()> task);

// Allocator settings for a program whose commands allocate and free the same few megabytes
// over and over, on several threads: freed memory stays with the process instead of going
// back to the system, to be faulted in page by page again by the next command. Call once,
// at the very start of main, before other threads exist.
void tune_allocator();

}  // namespace quillmark::runtime
