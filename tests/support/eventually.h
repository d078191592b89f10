#pragma once
// Waiting in tests for something the code under test does on a thread of its own, where it
// reports nothing to wait on but its result: the condition is looked at until it holds.

#include <chrono>
#include <thread>

#include "support/wait_limit.h"

namespace quillmark::testing {

// True once `condition()` holds; false when it still does not after kWaitLimit.
template <class Condition>
bool eventually(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + kWaitLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace quillmark::testing
