#pragma once
// Waiting in tests for something the code under test does on a thread of its own, where it
// reports nothing to wait on but its result: the condition is looked at until it holds.
// The limit only ends a test whose condition never comes; a loaded machine may take long.

#include <chrono>
#include <thread>

namespace quillmark::testing {

inline constexpr std::chrono::seconds kEventuallyLimit{60};

// True once `condition()` holds; false when it still does not after kEventuallyLimit.
template <class Condition>
bool eventually(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + kEventuallyLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace quillmark::testing
