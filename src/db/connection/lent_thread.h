#pragma once
// Threads lent out for one long piece of work each (a connection's whole life). A thread
// whose work has returned waits parked for the next one instead of ending, so a command
// that opens a connection does not pay for creating and joining a thread. At most
// kMaxParkedThreads wait; past that a returned thread ends and is joined.

#include <cstddef>
#include <memory>

namespace quillmark::db::detail {

inline constexpr std::size_t kMaxParkedThreads = 8;

struct ThreadSlot;

class LentThread {
 public:
  // Runs `body(context)` on a thread of its own: the most recently parked one, or a new one.
  // A thread that cannot be created stops the program, as std::thread would throw.
  LentThread(void (*body)(void*), void* context);
  // Waits until the body has returned, then parks the thread (or ends it when enough wait).
  ~LentThread();
  LentThread(const LentThread&) = delete;
  LentThread& operator=(const LentThread&) = delete;

 private:
  ThreadSlot* slot_;
};

// Threads waiting for work now (each one a live thread of the process).
std::size_t parked_threads();

}  // namespace quillmark::db::detail
