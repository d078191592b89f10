#pragma once
// How long the two sides of a connection watch for each other before they sleep (sleeping
// at once cost 0.1 ms more per short command; bench/README.md). The budgets stay short: a
// thread that spins while another one runs a long query slows that query down on a shared
// machine.

#include <chrono>

#include "common/runtime.h"

namespace quillmark::db::detail {

using runtime::cpu_relax;
using runtime::spin_until;

// A caller waiting for the open of its connection (tens of microseconds).
inline constexpr std::chrono::microseconds kAnswerSpin{50};
// A caller waiting for its job, which may take anything from microseconds to seconds.
inline constexpr std::chrono::microseconds kJobSpin{30};
// A connection's thread waiting for its next job.
inline constexpr std::chrono::microseconds kIdleSpin{30};

}  // namespace quillmark::db::detail
