#include "db/connection/lent_thread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/fatal.h"
#include "db/connection/spin_wait.h"

namespace quillmark::db::detail {
namespace {

// A thread's mailbox; it belongs to its thread. `given` changes under the mutex and is
// atomic so that a parked thread may first watch it for a moment without the lock.
struct ThreadSlot {
  std::mutex mutex;
  std::condition_variable work_given;
  void (*body)(void*) = nullptr;
  void* context = nullptr;
  std::atomic<bool> given{false};

  void give(void (*work)(void*), void* argument) {
    {
      std::lock_guard lock(mutex);
      body = work;
      context = argument;
      given.store(true, std::memory_order_release);
    }
    work_given.notify_one();
  }
};

class ParkingLot {
 public:
  ThreadSlot* take() {
    std::lock_guard lock(mutex_);
    if (parked_.empty()) return nullptr;
    ThreadSlot* slot = parked_.back();  // the warmest thread
    parked_.pop_back();
    return slot;
  }

  // False when enough threads wait already; the thread then ends.
  bool park(ThreadSlot* slot) {
    std::lock_guard lock(mutex_);
    if (parked_.size() >= kMaxParkedThreads) return false;
    parked_.push_back(slot);
    return true;
  }

  std::size_t size() {
    std::lock_guard lock(mutex_);
    return parked_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<ThreadSlot*> parked_;
};

std::atomic<std::size_t> lent_count{0};

// Never destroyed: parked threads wait on their slots until the process ends.
ParkingLot& parking_lot() {
  static ParkingLot* const lot = new ParkingLot();
  return *lot;
}

void serve(std::unique_ptr<ThreadSlot> slot) {
  for (;;) {
    auto given = [&] { return slot->given.load(std::memory_order_acquire); };
    if (!spin_until(given, kIdleSpin)) {
      std::unique_lock lock(slot->mutex);
      slot->work_given.wait(lock, given);
    }
    void (*body)(void*) = nullptr;
    void* context = nullptr;
    {
      std::lock_guard lock(slot->mutex);
      body = slot->body;
      context = slot->context;
      slot->given.store(false, std::memory_order_relaxed);
    }
    body(context);
    bool parked = parking_lot().park(slot.get());
    lent_count.fetch_sub(1, std::memory_order_acq_rel);
    if (!parked) return;
  }
}

}  // namespace

void run_on_lent_thread(void (*body)(void*), void* context) {
  lent_count.fetch_add(1, std::memory_order_acq_rel);
  if (ThreadSlot* parked = parking_lot().take()) {
    parked->give(body, context);
    return;
  }
  auto slot = std::make_unique<ThreadSlot>();
  slot->give(body, context);
  try {
    std::thread([raw = slot.get()] { serve(std::unique_ptr<ThreadSlot>(raw)); }).detach();
    slot.release();  // the thread owns it now
  } catch (const std::system_error& error) {
    fatal(std::string("Failed to spawn the database worker thread: ") + error.what());
  }
}

std::size_t parked_threads() { return parking_lot().size(); }

std::size_t lent_threads() { return lent_count.load(std::memory_order_acquire); }

}  // namespace quillmark::db::detail
