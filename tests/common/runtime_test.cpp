// The runtime's task threads: blocking tasks run side by side, a task after a finished
// one goes to the thread that finished last, and tasks past the runtime's width wait for a
// thread and still run; delayed tasks start when they are due; an exception that leaves a
// task is logged and handed on, and the program goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/log.h"
#include "common/runtime.h"
#include "support/arrivals.h"
#include "support/eventually.h"

namespace quillmark::runtime {
namespace {

using quillmark::testing::eventually;

// The finished tasks, each by its number (0 for one without); the test waits for a number.
struct Done : quillmark::testing::Arrivals<int> {
  void add(int task = 0) { Arrivals::add(task); }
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

TEST(RuntimeTest, AnExceptionLeavingATaskIsLoggedAndHandedOnNeverTheEnd) {
  std::mutex mutex;
  std::vector<std::string> lines;
  int sink = log::add_sink([&](std::string_view line) {
    std::lock_guard lock(mutex);
    lines.emplace_back(line);
  });
  Done done;
  std::vector<std::string> handed;
  const auto failed = [&](const std::string& what) {
    {
      std::lock_guard lock(mutex);
      handed.push_back(what);
    }
    done.add();
  };
  spawn([] { throw std::runtime_error("type must be boolean, but is string"); }, failed);
  spawn([] { throw 42; }, failed);
  // Without a hook, and from a delayed task, the record is all.
  spawn([] { throw std::logic_error("unheard"); });
  spawn_after(std::chrono::milliseconds(0), [] { throw std::logic_error("delayed"); });
  // A hook that throws is caught as well.
  spawn([] { throw std::runtime_error("first"); },
        [&](const std::string&) {
          done.add();
          throw std::runtime_error("second");
        });
  done.wait_for(3);
  // The threads go on serving.
  for (int i = 0; i < 20; ++i) spawn([&done] { done.add(); });
  done.wait_for(23);
  const auto logged = [&](const std::string& text) {
    std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find("[common::runtime][ERROR] " + text) != std::string::npos;
    });
  };
  for (const auto& what : {"type must be boolean, but is string", "an exception of unknown type",
                           "unheard", "delayed", "first"}) {
    const auto record = std::string("A task ended with an exception: ") + what;
    EXPECT_TRUE(eventually([&] {
      log::flush();
      return logged(record);
    })) << record;
  }
  EXPECT_TRUE(eventually([&] {
    log::flush();
    return logged("Answering a task's exception failed too");
  }));
  log::remove_sink(sink);
  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(handed, (std::vector<std::string>{"an exception of unknown type",
                                              "type must be boolean, but is string"}));
}

}  // namespace
}  // namespace quillmark::runtime
