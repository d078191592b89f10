#pragma once
// A short busy wait before blocking. Most hand-offs between a command and its connection's
// thread are answered within microseconds; watching a flag for that long costs less than
// putting the thread to sleep and waking it again. The budgets stay short: a thread that
// spins while another one runs a long query slows that query down on a shared machine.

#include <chrono>

namespace quillmark::db::detail {

// A caller waiting for the open or the close of its connection (tens of microseconds).
inline constexpr std::chrono::microseconds kAnswerSpin{50};
// A caller waiting for its job, which may take anything from microseconds to seconds.
inline constexpr std::chrono::microseconds kJobSpin{30};
// A connection's thread waiting for its next job, or a parked thread for new work.
inline constexpr std::chrono::microseconds kIdleSpin{30};

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// True as soon as `ready()` holds; false when `budget` ran out first.
template <class Ready>
bool spin_until(Ready&& ready, std::chrono::microseconds budget) {
  auto deadline = std::chrono::steady_clock::now() + budget;
  for (unsigned round = 1;; ++round) {
    if (ready()) return true;
    cpu_relax();
    if (round % 64 == 0 && std::chrono::steady_clock::now() >= deadline) return ready();
  }
}

}  // namespace quillmark::db::detail
