#pragma once
// How long a test waits for something the code under test does on a thread of its own. The
// limit only ends a test whose event never comes, with a failure instead of CTest's
// time-out; a loaded machine may take long, so it is generous.

#include <chrono>

namespace quillmark::testing {

inline constexpr std::chrono::seconds kWaitLimit{60};

}  // namespace quillmark::testing
