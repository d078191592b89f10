#pragma once
// The shared multi-threaded runtime on which every command body and every delayed task
// runs. It is created on first use (by the setup hook or the first command, whichever comes
// first) and lives until the process ends. Bodies may block (dialogs, database replies,
// network), so the runtime is wider than the processor count.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace quillmark::runtime {

// What an exception that left a task said (its what()).
using TaskFailed = std::function<void(const std::string& what)>;

// Starts `task` on one of the runtime's task threads and returns at once: the thread that
// became idle last, else a new one up to the runtime's width, else the first to finish.
// An exception that leaves the task never ends the program: it is logged, handed to
// `failed` when given (a call is answered with an error there), and the thread goes on.
void spawn(std::function<void()> task, TaskFailed failed = {});

// How many task threads wait for their next task (a test waits for a thread to go idle).
std::size_t idle_task_threads();

// Spawns `task` once `delay` has passed, behind the same barrier. Tasks due at the same
// moment start in the order they were scheduled.
void spawn_after(std::chrono::steady_clock::duration delay, std::function<void()> task);

// One step of a busy wait: tells the processor that this thread only watches a flag.
inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// A short busy wait before blocking: true as soon as `ready()` holds, false when `budget`
// ran out first. A thread that is about to be handed something within microseconds
// watches for it instead of sleeping and being woken. Now and then it yields the
// processor, so that on a busy (or single) processor the thread it waits for can run.
template <class Ready>
bool spin_until(Ready&& ready, std::chrono::microseconds budget) {
  auto deadline = std::chrono::steady_clock::now() + budget;
  for (unsigned round = 1;; ++round) {
    if (ready()) return true;
    cpu_relax();
    if (round % 64 == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return ready();
      std::this_thread::yield();
    }
  }
}

}  // namespace quillmark::runtime
