#pragma once
// A database connection that lives on a worker thread of its own, started when it opens.
// The thread owns the sqlite3 handle; callers hand it work as closures, which run one at a
// time in the order they were sent. Handles are cheap to copy; dropping the last one
// closes the connection and ends its thread before the drop returns.

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/result.h"
#include "db/connection/database_location.h"
#include "db/utils/time.h"

namespace quillmark::db {

// Every connection's open flags: read-write, created when missing, URI names, no
// per-connection mutex (one thread uses it), extended result codes.
inline constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                                  SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;

// The text of the error a caller gets when its work could not be run or answered.
inline constexpr std::string_view kConnectionClosedMessage = "Connection closed";

namespace detail {

class Worker;

// One piece of work queued for the worker. It lives on the caller's stack while the
// caller waits, so sending work allocates nothing. The worker writes `answered` and then
// `done` under its lock; once `done` is seen, the worker no longer touches the job.
struct Job {
  void (*run)(Job& job, sqlite3* db) = nullptr;
  void* context = nullptr;
  Job* next = nullptr;  // the worker's queue
  std::atomic<bool> done{false};
  bool answered = false;  // false when the worker dropped the job (closed, or the work threw)
};

// Queues `job` and waits until the worker has run or dropped it. False when the worker
// had already stopped and the job was never queued.
bool run_and_wait(Worker& worker, Job& job);

}  // namespace detail

class Connection {
 public:
  // Runs `work(sqlite3*)` on the worker thread, after all work sent before it, and blocks
  // the caller until it is done. `work` returns a Result<T>; so does call(). When the
  // worker cannot run it (closed, or a moved-from handle) or drops it, the result is the
  // connection-closed error.
  template <class F>
  auto call(F&& work) -> std::invoke_result_t<F, sqlite3*> {
    using R = std::invoke_result_t<F, sqlite3*>;
    struct State {
      std::remove_reference_t<F>* work;
      std::optional<R> result;
    } state{&work, std::nullopt};
    detail::Job job;
    job.context = &state;
    job.run = [](detail::Job& self, sqlite3* db) {
      auto& s = *static_cast<State*>(self.context);
      s.result.emplace(std::invoke(std::forward<F>(*s.work), db));
    };
    if (!worker_ || !detail::run_and_wait(*worker_, job) || !state.result) {
      return R(Error(std::string(kConnectionClosedMessage)));
    }
    return std::move(*state.result);
  }

  // Asks the worker to close the connection after the work already queued. Later calls on
  // any copy of this handle fail with the connection-closed error.
  void close();

 private:
  friend Result<Connection> open_connection(const std::filesystem::path& path);
  explicit Connection(std::shared_ptr<detail::Worker> worker) : worker_(std::move(worker)) {}

  std::shared_ptr<detail::Worker> worker_;
};

// Opens `path` on a new worker thread: read-write, created when missing, URI names, no
// per-connection mutex, extended result codes, a 5000 ms busy timeout and foreign keys
// on. The error is SQLite's own message, with no context added.
Result<Connection> open_connection(const std::filesystem::path& path);

// Registers the vector extension for every connection opened from now on. SQLite
// ignores a repeated registration of the same entry point.
void register_vector_extension();

// A new connection to the database file, for one repository.
Result<Connection> get_connection(const DatabaseLocation& database);

}  // namespace quillmark::db
