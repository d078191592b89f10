// The worker thread behind a Connection: it opens the database, then runs queued jobs one
// at a time until every handle is gone or a close is asked for, and closes the database.

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "common/fatal.h"
#include "db/connection/connection.h"

namespace quillmark::db {
namespace detail {

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      handles_gone_ = true;
    }
    work_ready_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  // Starts the thread and waits for the outcome of the open.
  Status start(std::string path) {
    try {
      thread_ = std::thread([this, path = std::move(path)] { serve(path); });
    } catch (const std::system_error& error) {
      fatal(std::string("Failed to spawn the database worker thread: ") + error.what());
    }
    std::unique_lock lock(mutex_);
    state_changed_.wait(lock, [this] { return open_state_ != OpenState::Pending; });
    if (open_state_ == OpenState::Failed) return Error(open_error_);
    return ok_status();
  }

  bool run_and_wait(Job* job) {
    std::unique_lock lock(mutex_);
    if (closed_) return false;
    queue_.push_back(job);
    lock.unlock();
    work_ready_.notify_one();  // outside the lock, so the worker does not wake into it
    lock.lock();
    state_changed_.wait(lock, [job] { return job->done; });
    return true;
  }

  void request_close() {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      queue_.push_back(nullptr);  // a close request
    }
    work_ready_.notify_one();
  }

 private:
  enum class OpenState { Pending, Open, Failed };

  void serve(const std::string& path) {
    sqlite3* db = open(path);
    if (db == nullptr) return;
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        work_ready_.wait(lock, [this] { return !queue_.empty() || handles_gone_; });
        if (queue_.empty()) break;  // every handle is gone
        job = queue_.front();
        queue_.pop_front();
        if (job == nullptr) {
          drop_queued_jobs(lock);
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
        job->done = true;
      }
      state_changed_.notify_all();
    }
    sqlite3_close_v2(db);
  }

  // After a close request: no later job runs, and every waiting caller is released.
  void drop_queued_jobs(std::unique_lock<std::mutex>&) {
    closed_ = true;
    for (Job* queued : queue_) {
      if (queued != nullptr) queued->done = true;
    }
    queue_.clear();
    state_changed_.notify_all();
  }

  sqlite3* open(const std::string& path) {
    sqlite3* db = nullptr;
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                           SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path.c_str(), &db, kFlags, nullptr);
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
      open_state_ = db != nullptr ? OpenState::Open : OpenState::Failed;
    }
    state_changed_.notify_all();
    return db;
  }

  std::mutex mutex_;
  std::condition_variable work_ready_;     // the worker waits for jobs
  std::condition_variable state_changed_;  // callers wait for the open and their jobs
  std::deque<Job*> queue_;
  bool handles_gone_ = false;
  bool closed_ = false;
  OpenState open_state_ = OpenState::Pending;
  std::string open_error_;
  std::thread thread_;
};

bool run_and_wait(Worker& worker, Job& job) { return worker.run_and_wait(&job); }

}  // namespace detail

void Connection::close() {
  if (worker_) worker_->request_close();
}

Result<Connection> open_connection(const std::filesystem::path& path) {
  auto worker = std::make_shared<detail::Worker>();
  QM_TRY(worker->start(path.string()));
  return Connection(std::move(worker));
}

}  // namespace quillmark::db
