#include "db/connection/lent_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/fatal.h"
#include "db/connection/spin_wait.h"

namespace quillmark::db::detail {

// The flags change under the mutex; they are atomic so that either side may first watch
// them for a moment without the lock.
struct ThreadSlot {
  std::mutex mutex;
  std::condition_variable work_given;     // the thread waits for a body (or the end)
  std::condition_variable work_returned;  // the lender waits for the body to return
  void (*body)(void*) = nullptr;
  void* context = nullptr;
  std::atomic<bool> busy{false};  // from lending until the body has returned
  std::atomic<bool> end{false};
  std::thread thread;

  void serve() {
    for (;;) {
      void (*run)(void*) = nullptr;
      void* argument = nullptr;
      spin_until([this] { return busy.load(std::memory_order_acquire) || end.load(); }, kIdleSpin);
      {
        std::unique_lock lock(mutex);
        work_given.wait(lock, [this] { return body != nullptr || end; });
        if (body == nullptr) return;
        run = body;
        argument = context;
      }
      run(argument);
      std::lock_guard lock(mutex);
      body = nullptr;
      context = nullptr;
      busy = false;
      // Under the lock: the lender may reuse or free the slot as soon as it sees `busy` false.
      work_returned.notify_all();
    }
  }
};

namespace {

class ParkingLot {
 public:
  std::unique_ptr<ThreadSlot> take() {
    std::lock_guard lock(mutex_);
    if (parked_.empty()) return nullptr;
    auto slot = std::move(parked_.back());  // the warmest thread
    parked_.pop_back();
    return slot;
  }

  // False when enough threads wait already; the caller then ends this one.
  bool park(std::unique_ptr<ThreadSlot>& slot) {
    std::lock_guard lock(mutex_);
    if (parked_.size() >= kMaxParkedThreads) return false;
    parked_.push_back(std::move(slot));
    return true;
  }

  std::size_t size() {
    std::lock_guard lock(mutex_);
    return parked_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<ThreadSlot>> parked_;
};

// Never destroyed: parked threads wait on their slots until the process ends.
ParkingLot& parking_lot() {
  static ParkingLot* const lot = new ParkingLot();
  return *lot;
}

std::unique_ptr<ThreadSlot> new_thread() {
  auto slot = std::make_unique<ThreadSlot>();
  try {
    slot->thread = std::thread([raw = slot.get()] { raw->serve(); });
  } catch (const std::system_error& error) {
    fatal(std::string("Failed to spawn the database worker thread: ") + error.what());
  }
  return slot;
}

}  // namespace

LentThread::LentThread(void (*body)(void*), void* context) {
  std::unique_ptr<ThreadSlot> slot = parking_lot().take();
  if (!slot) slot = new_thread();
  {
    std::lock_guard lock(slot->mutex);
    slot->body = body;
    slot->context = context;
    slot->busy = true;
  }
  slot->work_given.notify_one();
  slot_ = slot.release();
}

LentThread::~LentThread() {
  std::unique_ptr<ThreadSlot> slot(slot_);
  auto returned = [&] { return !slot->busy.load(std::memory_order_acquire); };
  if (!spin_until(returned, kAnswerSpin)) {
    std::unique_lock lock(slot->mutex);
    slot->work_returned.wait(lock, returned);
  }
  if (parking_lot().park(slot)) return;
  {
    std::lock_guard lock(slot->mutex);
    slot->end = true;
  }
  slot->work_given.notify_one();
  slot->thread.join();
}

std::size_t parked_threads() { return parking_lot().size(); }

}  // namespace quillmark::db::detail
