// The runtime's task threads: blocking tasks run side by side, a task after a finished
// one goes to the thread that finished last, and tasks past the runtime's width wait for a
// thread and still run; delayed tasks start when they are due.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "common/runtime.h"
#include "support/eventually.h"
#include "support/wait_limit.h"

namespace quillmark::runtime {
namespace {

using quillmark::testing::eventually;
using quillmark::testing::kWaitLimit;

// Counts finished tasks; lets the test wait for a number of them.
class Done {
 public:
  void add(int task = 0) {
    std::lock_guard lock(mutex_);
    order_.push_back(task);
    changed_.notify_all();
  }
  // The tasks finished, once `count` have (fewer, and a failure, when they do not come).
  std::vector<int> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kWaitLimit, [&] { return order_.size() >= count; })) {
      ADD_FAILURE() << order_.size() << " of " << count << " tasks finished";
    }
    return order_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> order_;
};

TEST(RuntimeTest, BlockingTasksRunSideBySide) {
  constexpr int kTasks = 4;
  std::atomic<int> started{0};
  Done done;
  for (int i = 0; i < kTasks; ++i) {
    spawn([&] {
      ++started;
      // Needs all at once: a runtime that ran them one after another never gets here.
      done.add(eventually([&] { return started.load() >= kTasks; }) ? 1 : 0);
    });
  }
  EXPECT_EQ(done.wait_for(kTasks), std::vector<int>(kTasks, 1));
}

TEST(RuntimeTest, NextTaskGoesToTheThreadThatFinishedLast) {
  auto thread_of_a_task = [] {
    std::thread::id id;
    Done done;
    spawn([&] {
      id = std::this_thread::get_id();
      done.add();
    });
    done.wait_for(1);
    return id;
  };
  // The task takes an idle thread or starts one; either way, once it has finished and its
  // thread has gone idle, at least this many threads wait.
  const std::size_t idle_after = std::max<std::size_t>(idle_task_threads(), 1);
  auto first = thread_of_a_task();
  ASSERT_TRUE(eventually([&] { return idle_task_threads() >= idle_after; }));
  EXPECT_EQ(thread_of_a_task(), first);
  EXPECT_NE(first, std::this_thread::get_id());
}

TEST(RuntimeTest, TasksPastTheWidthWaitAndRun) {
  // Enough blocked tasks to hold every thread the runtime may start, then more behind them.
  constexpr int kBlockers = 64;
  constexpr int kQueued = 10;
  std::mutex gate;
  std::unique_lock closed(gate);
  Done done;
  for (int i = 0; i < kBlockers; ++i) {
    spawn([&gate, &done] {
      std::lock_guard pass(gate);
      done.add(-1);
    });
  }
  for (int i = 0; i < kQueued; ++i) spawn([&done, i] { done.add(i); });
  closed.unlock();
  auto order = done.wait_for(kBlockers + kQueued);
  std::vector<int> queued;
  for (int task : order) {
    if (task >= 0) queued.push_back(task);
  }
  std::sort(queued.begin(), queued.end());
  EXPECT_EQ(queued, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RuntimeTest, DelayedTasksStartWhenDueEarliestFirst) {
  Done done;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point later_started;
  // Well apart: the task due at once runs on another thread, which a loaded machine may
  // start tens of milliseconds late.
  spawn_after(std::chrono::milliseconds(500), [&] {
    later_started = std::chrono::steady_clock::now();
    done.add(2);
  });
  spawn_after(std::chrono::milliseconds(0), [&] { done.add(1); });
  // Never due while the test runs; it must not hold up the others.
  spawn_after(std::chrono::hours(1), [&] { done.add(3); });
  EXPECT_EQ(done.wait_for(2), (std::vector<int>{1, 2}));
  EXPECT_GE(later_started - start, std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace quillmark::runtime
