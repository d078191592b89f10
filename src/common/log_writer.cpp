#include "common/log_writer.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quillmark::log::detail {
namespace {

thread_local bool on_writer_thread = false;

// The locks and wake-ups. A child process made by fork() gets a fresh set: the parent's
// may be held, or waited on by threads the child does not have.
struct Sync {
  std::mutex queue_mutex;  // the queue and its counters
  std::condition_variable lines_queued;
  std::condition_variable room_made;
  std::condition_variable lines_written;
  std::mutex sinks_mutex;  // the sinks; held while a batch is written
};

class Writer {
 public:
  Writer() : sync_(std::make_unique<Sync>()) { queue_.reserve(kQueueCapacity); }

  int add_sink(SinkCallbacks sink) {
    std::lock_guard lock(sync_->sinks_mutex);
    int id = next_id_++;
    sinks_.emplace(id, std::move(sink));
    sink_count_.store(sinks_.size(), std::memory_order_relaxed);
    return id;
  }

  void remove_sink(int id) {
    flush();
    std::lock_guard lock(sync_->sinks_mutex);
    sinks_.erase(id);
    sink_count_.store(sinks_.size(), std::memory_order_relaxed);
  }

  bool has_sinks() const { return sink_count_.load(std::memory_order_relaxed) > 0; }

  void queue(std::string line) {
    Sync& sync = *sync_;
    bool wake = false;
    {
      std::unique_lock lock(sync.queue_mutex);
      if (!started_ && !start()) {
        lock.unlock();
        write_now(line);
        return;
      }
      sync.room_made.wait(lock, [this] { return queue_.size() < kQueueCapacity; });
      queue_.push_back(std::move(line));
      ++queued_;
      wake = writer_idle_;
      writer_idle_ = false;  // one wake-up is enough: the writer takes the whole queue
    }
    if (wake) sync.lines_queued.notify_one();
  }

  void flush() {
    if (on_writer_thread) return;
    Sync& sync = *sync_;
    std::unique_lock lock(sync.queue_mutex);
    std::uint64_t target = queued_;
    sync.lines_written.wait(lock, [&] { return written_ >= target; });
  }

  void between_records(const std::function<void()>& write) {
    flush();
    std::lock_guard lock(sync_->sinks_mutex);
    write();
  }

  // fork(): the child must not inherit a lock held by a thread it does not have, nor a
  // writer that does not run there. Records still queued are the parent's to write.
  void before_fork() {
    flush();
    sync_->sinks_mutex.lock();
    sync_->queue_mutex.lock();
  }
  void after_fork_in_parent() {
    sync_->queue_mutex.unlock();
    sync_->sinks_mutex.unlock();
  }
  void after_fork_in_child() {
    (void)sync_.release();  // locked, and possibly waited on by threads that are gone
    sync_ = std::make_unique<Sync>();
    queue_.clear();
    queued_ = written_ = 0;
    started_ = false;
    writer_idle_ = false;
  }

 private:
  // Called with the queue lock held. False when no thread can be made; records are then
  // written on the caller.
  bool start() {
    try {
      std::thread([this] { run(); }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    started_ = true;
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(log::detail::flush); });
    return true;
  }

  void run() {
    on_writer_thread = true;
    pthread_setname_np(pthread_self(), "log writer");
    std::vector<std::string> batch;
    batch.reserve(kQueueCapacity);
    for (;;) {
      Sync& sync = *sync_;
      {
        std::unique_lock lock(sync.queue_mutex);
        writer_idle_ = true;
        sync.lines_queued.wait(lock, [this] { return !queue_.empty(); });
        writer_idle_ = false;
        batch.swap(queue_);
      }
      sync.room_made.notify_all();
      {
        std::lock_guard lock(sync.sinks_mutex);
        write_batch(batch);
      }
      {
        std::lock_guard lock(sync.queue_mutex);
        written_ += batch.size();
      }
      sync.lines_written.notify_all();
      batch.clear();
    }
  }

  // Every line to every sink in order, then one flush per sink. Standard output is flushed
  // last, so a line seen there is in the other sinks already.
  void write_batch(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
      for (auto& [id, sink] : sinks_) sink.write(line);
    }
    for (auto& [id, sink] : sinks_) {
      if (sink.flush) sink.flush();
    }
    std::fflush(stdout);
  }

  void write_now(const std::string& line) {
    std::lock_guard lock(sync_->sinks_mutex);
    write_batch({line});
  }

  std::unique_ptr<Sync> sync_;
  // Under the queue lock:
  std::vector<std::string> queue_;
  std::uint64_t queued_ = 0;
  std::uint64_t written_ = 0;
  bool started_ = false;
  bool writer_idle_ = false;
  // Under the sinks lock:
  std::map<int, SinkCallbacks> sinks_;
  int next_id_ = 1;
  std::atomic<std::size_t> sink_count_{0};
};

Writer& writer() {
  // Never destroyed: the writer thread runs until the process ends, and records may still
  // come from other threads while it ends.
  static Writer* const instance = [] {
    auto* made = std::make_unique<Writer>().release();
    pthread_atfork([] { writer().before_fork(); }, [] { writer().after_fork_in_parent(); },
                   [] { writer().after_fork_in_child(); });
    return made;
  }();
  return *instance;
}

}  // namespace

int add_sink(SinkCallbacks sink) { return writer().add_sink(std::move(sink)); }
void remove_sink(int id) { writer().remove_sink(id); }
bool has_sinks() { return writer().has_sinks(); }
void queue(std::string line) { writer().queue(std::move(line)); }
void flush() { writer().flush(); }
void between_records(const std::function<void()>& write) { writer().between_records(write); }

}  // namespace quillmark::log::detail
