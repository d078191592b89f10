// The worker thread behind a Connection: a thread of its own, started for the connection,
// opens the database, then runs queued jobs one at a time until every handle is gone or a
// close is asked for, closes the database and ends. Whoever drops the last handle waits
// for that end, so a command that has dropped its repository leaves no thread and no open
// file behind.
//
// Every state change happens under the mutex, so the condition variables never miss one;
// the flags that the two sides wait for are atomic as well, so that each side can first
// watch them for a moment without the lock (spin_until) before it goes to sleep.

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "common/fatal.h"
#include "db/connection/connection.h"
#include "db/connection/spin_wait.h"

namespace quillmark::db {
namespace detail {

class Worker {
 public:
  // The last handle is gone: the thread finishes the queued work, closes the database and
  // ends, and the caller waits for that. Work that drops the last handle on the thread
  // itself cannot wait for its own end: the thread then ends on its own right after.
  void handles_gone() {
    {
      std::lock_guard lock(mutex_);
      handles_gone_ = true;
      has_work_.store(true, std::memory_order_release);
    }
    work_ready_.notify_one();
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }

  // Starts the thread and waits for the outcome of the open; a thread whose open failed
  // has ended when this returns. The thread shares `self` until it ends.
  Status start(std::string path, std::shared_ptr<Worker> self) {
    path_ = std::move(path);
    try {
      thread_ = std::thread([self = std::move(self)] { self->serve(); });
    } catch (const std::system_error& error) {
      fatal(std::string("Failed to spawn the database worker thread: ") + error.what());
    }
    auto settled = [this] {
      return open_state_.load(std::memory_order_acquire) != OpenState::Pending;
    };
    if (!spin_until(settled, kAnswerSpin)) {
      std::unique_lock lock(mutex_);
      state_changed_.wait(lock, settled);
    }
    if (open_state_.load(std::memory_order_acquire) == OpenState::Failed) {
      thread_.join();
      return Error(open_error_);
    }
    return ok_status();
  }

  bool run_and_wait(Job* job) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return false;
      push(job);
    }
    work_ready_.notify_one();  // outside the lock, so the worker does not wake into it
    auto finished = [job] { return job->done.load(std::memory_order_acquire); };
    if (!spin_until(finished, kJobSpin)) {
      std::unique_lock lock(mutex_);
      state_changed_.wait(lock, finished);
    }
    return true;
  }

  void request_close() {
    {
      std::lock_guard lock(mutex_);
      if (closed_ || close_requested_) return;
      close_requested_ = true;
      push(&close_marker_);
    }
    work_ready_.notify_one();
  }

 private:
  enum class OpenState { Pending, Open, Failed };

  // Appends to the queue; the jobs are linked through themselves, so queuing allocates
  // nothing. Called under the lock.
  void push(Job* job) {
    job->next = nullptr;
    if (last_ != nullptr) {
      last_->next = job;
    } else {
      first_ = job;
    }
    last_ = job;
    has_work_.store(true, std::memory_order_release);
  }

  // The next job, or nothing when every handle is gone. Called under the lock.
  Job* pop() {
    Job* job = first_;
    if (job != nullptr) {
      first_ = job->next;
      if (first_ == nullptr) last_ = nullptr;
      job->next = nullptr;
    }
    has_work_.store(first_ != nullptr || handles_gone_, std::memory_order_release);
    return job;
  }

  void serve() {
    sqlite3* db = open(path_);
    if (db == nullptr) return;
    for (;;) {
      spin_until([this] { return has_work_.load(std::memory_order_acquire); }, kIdleSpin);
      Job* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        work_ready_.wait(lock, [this] { return first_ != nullptr || handles_gone_; });
        job = pop();
        if (job == nullptr) break;  // every handle is gone
        if (job == &close_marker_) {
          drop_queued_jobs();
          break;
        }
      }
      bool answered = false;
      try {
        job->run(*job, db);
        answered = true;
      } catch (...) {
        // The work broke its contract; its caller gets the connection-closed error.
      }
      {
        std::lock_guard lock(mutex_);
        job->answered = answered;
        // The caller may return (and its job go) the moment it sees this: nothing after it
        // touches the job.
        job->done.store(true, std::memory_order_release);
      }
      state_changed_.notify_all();
    }
    sqlite3_close_v2(db);
  }

  // After a close request: no later job runs, and every waiting caller is released. Called
  // under the lock.
  void drop_queued_jobs() {
    closed_ = true;
    while (Job* queued = pop()) queued->done.store(true, std::memory_order_release);
    state_changed_.notify_all();
  }

  sqlite3* open(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, kOpenFlags, nullptr);
    std::string error;
    if (rc != SQLITE_OK) {
      error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, 5000);
      // Our SQLite build leaves foreign keys off; every connection relies on them. This is
      // what PRAGMA foreign_keys=ON does, without parsing a statement on every open.
      int enabled = 0;
      if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &enabled) != SQLITE_OK ||
          enabled != 1) {
        error = "Failed to enable foreign keys";
        rc = SQLITE_ERROR;
      }
    }
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
    }
    {
      std::lock_guard lock(mutex_);
      closed_ = db == nullptr;
      open_error_ = std::move(error);
      open_state_.store(db != nullptr ? OpenState::Open : OpenState::Failed,
                        std::memory_order_release);
    }
    state_changed_.notify_all();
    return db;
  }

  std::mutex mutex_;
  std::condition_variable work_ready_;     // the worker waits for jobs
  std::condition_variable state_changed_;  // callers wait for the open and their jobs
  Job* first_ = nullptr;                   // the queue, oldest first
  Job* last_ = nullptr;
  Job close_marker_;                   // queued by a close request
  std::atomic<bool> has_work_{false};  // a job is queued or every handle is gone
  bool handles_gone_ = false;
  bool close_requested_ = false;
  bool closed_ = false;
  std::atomic<OpenState> open_state_{OpenState::Pending};
  std::string open_error_;
  std::string path_;
  std::thread thread_;  // joined by start() after a failed open, or by handles_gone()
};

bool run_and_wait(Worker& worker, Job& job) { return worker.run_and_wait(&job); }

}  // namespace detail

void Connection::close() {
  if (worker_) worker_->request_close();
}

Result<Connection> open_connection(const std::filesystem::path& path) {
  auto worker = std::make_shared<detail::Worker>();
  QM_TRY(worker->start(path.string(), worker));
  // The handles share one owner whose release tells the worker that they are all gone.
  detail::Worker* raw = worker.get();
  return Connection(std::shared_ptr<detail::Worker>(
      raw, [worker = std::move(worker)](detail::Worker* gone) { gone->handles_gone(); }));
}

}  // namespace quillmark::db
