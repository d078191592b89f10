#include "common/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/fatal.h"
#include "common/log.h"

namespace quillmark::runtime {
namespace {

constexpr std::string_view kTarget = "common::runtime";

// The barrier around every task: what an exception says, or no value when none left it.
std::optional<std::string> run_barred(const std::function<void()>& task) {
  try {
    task();
    return std::nullopt;
  } catch (const abi::__forced_unwind&) {
    throw;  // a cancelled thread must unwind
  } catch (const std::exception& error) {
    return std::string(error.what());
  } catch (...) {
    return std::string("an exception of unknown type");
  }
}

std::function<void()> barred(std::function<void()> task, TaskFailed failed) {
  return [task = std::move(task), failed = std::move(failed)] {
    auto what = run_barred(task);
    if (!what) return;
    log::error(kTarget, "A task ended with an exception: " + *what);
    if (failed && run_barred([&] { failed(*what); })) {
      log::error(kTarget, "Answering a task's exception failed too");
    }
  };
}

std::size_t runtime_width() {
  return std::max<std::size_t>(16, 2 * std::thread::hardware_concurrency());
}

// The threads that run spawned tasks. An idle thread waits on its own condition variable,
// and a new task goes to the thread that became idle last: its caches, stack and allocator
// memory are still warm, where a shared queue would wake the one idle the longest (Asio's
// pool cost 0.1 ms more per short command; bench/README.md). Threads start as tasks need
// them, up to the runtime's width; past that, tasks wait in order.
class TaskThreads {
 public:
  void spawn(std::function<void()> task) {
    std::unique_lock lock(mutex_);
    if (!idle_.empty()) {
      Runner* runner = idle_.back();
      idle_.pop_back();
      runner->task = std::move(task);
      runner->has_task.store(true, std::memory_order_release);
      lock.unlock();
      runner->wake.notify_one();
      return;
    }
    if (started_ < runtime_width()) {
      ++started_;
      lock.unlock();
      start_thread(std::move(task));
      return;
    }
    backlog_.push_back(std::move(task));
  }

  std::size_t idle() {
    std::lock_guard lock(mutex_);
    return idle_.size();
  }

 private:
  struct Runner {
    std::condition_variable wake;
    std::function<void()> task;
    std::atomic<bool> has_task{false};  // set with `task`, for watching without the lock
  };

  // A thread that has just finished watches a little while for the next task before it
  // sleeps: commands come in bursts, and a sleeping thread takes microseconds to wake.
  static constexpr std::chrono::microseconds kWatchForTask{30};

  // A new thread whose first task is `task`. When no thread can be made, the task waits
  // for one of the running threads; with none at all, the program cannot go on.
  void start_thread(std::function<void()> task) {
    auto first = std::make_unique<std::function<void()>>(std::move(task));
    try {
      std::thread([this, raw = first.get()] {
        std::function<void()> own = std::move(*std::unique_ptr<std::function<void()>>(raw));
        serve(std::move(own));
      }).detach();
      first.release();  // the thread owns it now
    } catch (const std::system_error& error) {
      std::lock_guard lock(mutex_);
      if (--started_ == 0) fatal(std::string("Failed to spawn a runtime thread: ") + error.what());
      backlog_.push_back(std::move(*first));
    }
  }

  void serve(std::function<void()> task) {
    Runner self;
    for (;;) {
      task();
      task = nullptr;
      std::unique_lock lock(mutex_);
      if (!backlog_.empty()) {
        task = std::move(backlog_.front());
        backlog_.pop_front();
        continue;
      }
      idle_.push_back(&self);
      lock.unlock();
      spin_until([&] { return self.has_task.load(std::memory_order_acquire); }, kWatchForTask);
      lock.lock();
      self.wake.wait(lock, [&] { return self.has_task.load(std::memory_order_relaxed); });
      task = std::move(self.task);
      self.task = nullptr;
      self.has_task.store(false, std::memory_order_relaxed);
    }
  }

  std::mutex mutex_;
  std::vector<Runner*> idle_;  // the most recently idle last
  std::deque<std::function<void()>> backlog_;
  std::size_t started_ = 0;
};

// Never destroyed: a task blocked in a dialog or a network wait must not hold up the exit.
TaskThreads& task_threads() {
  static TaskThreads* const threads = new TaskThreads();
  return *threads;
}

// Delayed tasks. One thread, started with the first of them, sleeps until the earliest is
// due and hands it to the task threads, so a delayed task runs like any other.
class Timers {
 public:
  using Clock = std::chrono::steady_clock;

  void add(Clock::duration delay, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (!started_) {
      std::thread([this] { serve(); }).detach();
      started_ = true;
    }
    // Equal times keep their order: a multimap inserts after the equal keys already there.
    due_.emplace(Clock::now() + delay, std::move(task));
    changed_.notify_one();
  }

 private:
  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !due_.empty(); });
      auto first = due_.begin();
      if (Clock::now() < first->first) {
        changed_.wait_until(lock, first->first);
        continue;  // an earlier task may have come in meanwhile
      }
      std::function<void()> task = std::move(first->second);
      due_.erase(first);
      lock.unlock();
      task_threads().spawn(std::move(task));
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::multimap<Clock::time_point, std::function<void()>> due_;
  bool started_ = false;
};

// Never destroyed, like the task threads.
Timers& timers() {
  static Timers* const timers = new Timers();
  return *timers;
}

}  // namespace

void spawn(std::function<void()> task, TaskFailed failed) {
  task_threads().spawn(barred(std::move(task), std::move(failed)));
}

std::size_t idle_task_threads() { return task_threads().idle(); }

void spawn_after(std::chrono::steady_clock::duration delay, std::function<void()> task) {
  timers().add(delay, barred(std::move(task), {}));
}

}  // namespace quillmark::runtime
