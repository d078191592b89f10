#pragma once
// A blocking lock around one value that marks itself poisoned when a holder fails inside
// it (an exception leaves the guarded section, or the holder says so): every later attempt
// to take it learns of the failure instead of seeing a half-changed value.

#include <exception>
#include <mutex>
#include <string_view>
#include <utility>

#include "common/result.h"

namespace quillmark::app_state {

inline constexpr std::string_view kPoisonedLock = "poisoned lock: another task failed inside";

template <class T>
class PoisonableLock {
 public:
  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)), exceptions_(other.exceptions_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (owner_ == nullptr) return;
      if (std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
      owner_->mutex_.unlock();
    }

    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }
    // The holder failed: nobody may trust the value any more.
    void poison() const { owner_->poisoned_ = true; }

   private:
    friend class PoisonableLock;
    explicit Guard(PoisonableLock* owner)
        : owner_(owner), exceptions_(std::uncaught_exceptions()) {}
    PoisonableLock* owner_;
    int exceptions_;
  };

  explicit PoisonableLock(T value) : value_(std::move(value)) {}

  // Waits for the lock; a poisoned lock is the error kPoisonedLock.
  Result<Guard> lock() {
    mutex_.lock();
    if (poisoned_) {
      mutex_.unlock();
      return Error(std::string(kPoisonedLock));
    }
    return Guard(this);
  }

  bool is_poisoned() {
    std::lock_guard hold(mutex_);
    return poisoned_;
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  T value_;
};

}  // namespace quillmark::app_state
