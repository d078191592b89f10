#pragma once
// Values that the code under test hands in from threads of its own, and a wait with a limit
// for a number of them.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "support/wait_limit.h"

namespace quillmark::testing {

template <class T>
class Arrivals {
 public:
  void add(T value) {
    std::lock_guard lock(mutex_);
    arrived_.push_back(std::move(value));
    changed_.notify_all();
  }

  // What arrived, in order, once `count` have; fewer, and a test failure, when they do not
  // come within kWaitLimit.
  std::vector<T> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kWaitLimit, [&] { return arrived_.size() >= count; })) {
      ADD_FAILURE() << arrived_.size() << " of " << count << " arrived";
    }
    return arrived_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<T> arrived_;
};

}  // namespace quillmark::testing
