// Connections on their worker threads, against real files: ordering, the closed error,
// independence of connections, cleanup (dropping the last handle closes the file and ends
// its thread before the drop returns), concurrent writers and readers, and the vector
// extension on a repository connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "db/connection/connection.h"
#include "db/utils/statement.h"
#include "db_test_support.h"
#include "support/eventually.h"

namespace quillmark::db {
namespace {

using quillmark::testing::eventually;
using testing::shared_database;
using testing::TempDir;
using testing::thread_count;

// Runs connections against real SQLite files and checks that each one serves its work in order on
// a thread of its own, and that both file and thread are gone after the last handle. The helpers
// connect, text_of and exec wrap opening, reading one text and running a batch; the work passed to
// call runs on the worker while the caller waits for its result. Many tests share one database and
// keep apart through temp tables or their own user ids. The thread checks count the whole process,
// so they take a baseline before opening anything.
std::size_t live_threads() { return thread_count(); }

// live_threads() once it has come down to `expected`: a thread that has been joined stays
// listed until the kernel has finished its exit. A thread left behind keeps the count
// above it.
std::size_t live_threads_down_to(std::size_t expected) {
  // The outcome of the wait is dropped on purpose: if the count never comes down, the value
  // returned below is too high and the caller's comparison fails.
  eventually([expected] { return live_threads() <= expected; });
  return live_threads();
}

// live_threads() before a test's own connections. It may still count a thread of an earlier
// test that has been joined but not yet left the list, so the checks ask for at most it.
std::size_t live_threads_at_start() { return live_threads(); }

// Uses EXPECT because the ASSERT macros work only in functions that return void.
Connection connect() {
  auto connection = get_connection(shared_database());
  EXPECT_TRUE(connection.ok()) << connection.error().chain();
  return std::move(connection).value();
}

// Reads the first column as text, which is why callers cast numbers to TEXT in their SQL. The
// query text is moved into the work, so the work owns it.
Result<std::string> text_of(Connection& connection, std::string sql) {
  return connection.call([sql = std::move(sql)](sqlite3* db) -> Result<std::string> {
    QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, sql));
    return statement.map_one<std::string>([](const Statement& row) { return row.column_text(0); });
  });
}

Status exec(Connection& connection, std::string sql) {
  return connection.call([sql = std::move(sql)](sqlite3* db) { return execute_batch(db, sql); });
}

TEST(ConnectionTest, WorkRunsOnOneWorkerThreadInOrderAndSeesEarlierWork) {
  Connection connection = connect();
  Connection copy = connection;
  std::vector<int> order;
  std::set<std::thread::id> workers;
  for (int i = 0; i < 20; ++i) {
    // Odd rounds go through the copy and even ones through the original, so the order is tested
    // across both handles.
    Connection& use = i % 2 ? copy : connection;
    // The vector and the set are filled on the worker without a lock. That holds because call
    // returns only after the work is done, so the test thread never touches them at the same time.
    auto ran = use.call([&, i](sqlite3*) -> Result<int> {
      order.push_back(i);
      workers.insert(std::this_thread::get_id());
      return i;
    });
    ASSERT_EQ(*ran, i);
  }
  EXPECT_EQ(order.size(), 20u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  ASSERT_EQ(workers.size(), 1u);
  EXPECT_NE(*workers.begin(), std::this_thread::get_id());

  // A temp table is visible only to the SQLite connection that made it. Reading it through the
  // copy shows that both handles share one connection, not just one file.
  ASSERT_TRUE(
      exec(connection, "CREATE TEMP TABLE scratch (x); INSERT INTO scratch VALUES (7)").ok());
  EXPECT_EQ(*text_of(copy, "SELECT CAST(x AS TEXT) FROM scratch"), "7");
  // SQLite keeps foreign key enforcement per connection, so it has to be switched on at each open.
  // The WAL mode checked next is stored in the database file.
  EXPECT_EQ(*text_of(connection, "SELECT CAST(foreign_keys AS TEXT) FROM pragma_foreign_keys"),
            "1");
  EXPECT_EQ(*text_of(connection, "SELECT journal_mode FROM pragma_journal_mode"), "wal");
}

TEST(ConnectionTest, TwoConnectionsAreIndependent) {
  Connection first = connect();
  Connection second = connect();
  ASSERT_TRUE(exec(first, "CREATE TEMP TABLE only_here (x)").ok());
  // Both connections use the same file, so only a separate SQLite connection explains why the temp
  // table is missing here.
  auto missing = exec(second, "SELECT * FROM only_here");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().chain(), "no such table: only_here");
}

TEST(ConnectionTest, ClosedOrDroppedWorkGetsTheConnectionClosedError) {
  Connection connection = connect();
  // The exception does not reach the caller. The dropped work is reported with the same error as a
  // closed connection, although the connection stays usable.
  auto thrown = connection.call([](sqlite3*) -> Result<int> { throw std::runtime_error("bug"); });
  ASSERT_FALSE(thrown.ok());
  EXPECT_EQ(thrown.error().chain(), "Connection closed");
  EXPECT_TRUE(exec(connection, "SELECT 1").ok()) << "the worker goes on after dropped work";

  Connection copy = connection;
  Connection moved_from = connect();
  Connection moved_to = std::move(moved_from);
  connection.close();
  // Closing through one handle also closes its copy. The third handle was emptied by the move, and
  // it reports the same error even though its former connection is still open in moved_to.
  for (Connection* handle : {&connection, &copy, &moved_from}) {
    auto refused = handle->call([](sqlite3*) -> Result<int> { return 1; });
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().chain(), "Connection closed");
  }
}

TEST(ConnectionTest, OpenFailureIsSqlitesMessage) {
  TempDir dir;
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  // The first path is a folder, not a file. The second lies in folders that do not exist, and
  // SQLite creates a missing file but no missing folders.
  const Case cases[] = {
      {dir.path(), "unable to open database file"},
      {dir.path() / "no" / "such" / "folder.sqlite", "unable to open database file"},
  };
  // Taken before the failing opens, so the check after the loop shows that a failed open leaves no
  // worker behind.
  std::size_t threads_before = live_threads_at_start();
  for (const auto& c : cases) {
    auto connection = open_connection(c.path);
    ASSERT_FALSE(connection.ok());
    EXPECT_EQ(connection.error().chain(), c.message);
  }
  EXPECT_LE(live_threads_down_to(threads_before), threads_before);
}

TEST(ConnectionTest, LastHandleGoneLeavesNoThreadBehind) {
  // Creates the shared database before the baseline is taken, so that its one-time setup cannot
  // change the count.
  shared_database();
  std::size_t threads_before = live_threads_at_start();
  constexpr std::size_t kOpen = 10;
  {
    std::vector<Connection> open;
    for (std::size_t i = 0; i < kOpen; ++i) open.push_back(connect());
    EXPECT_EQ(live_threads(), threads_before + kOpen);
    auto copies = open;
    // Drops the ten originals while the copies live on. The workers may end only at the closing
    // brace, when the copies go too.
    open.clear();
    EXPECT_EQ(live_threads(), threads_before + kOpen) << "copies keep their workers";
  }
  EXPECT_LE(live_threads_down_to(threads_before), threads_before) << "every thread has ended";
}

TEST(ConnectionTest, DroppedConnectionIsClosedAndTheNextOneHasAThreadOfItsOwn) {
  // Uses a file of its own: SQLite removes the log only when the last connection to a file closes,
  // and the shared database may have others open.
  TempDir dir;
  auto file = dir.path() / "reuse.sqlite";
  auto wal = dir.path() / "reuse.sqlite-wal";
  pid_t first_worker = 0;
  {
    auto first = open_connection(file);
    ASSERT_TRUE(first.ok()) << first.error().chain();
    // The insert in WAL mode brings the log file into being, whose later absence proves the close.
    // The temp table marks this connection, so that a reused one could be recognised.
    ASSERT_TRUE(exec(*first,
                     "PRAGMA journal_mode=WAL; CREATE TABLE kept (x); INSERT INTO kept VALUES (1);"
                     "CREATE TEMP TABLE scratch (x)")
                    .ok());
    EXPECT_TRUE(std::filesystem::exists(wal));
    // Asks for the kernel's thread id, because a std::thread::id may be used again as soon as its
    // thread has ended.
    first_worker = *first->call([](sqlite3*) -> Result<pid_t> { return gettid(); });
  }
  // The last connection to a file checkpoints and removes its log when it closes, which
  // has happened when the drop of the last handle returns.
  EXPECT_FALSE(std::filesystem::exists(wal)) << "closed when the last handle went";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "reuse.sqlite-shm"));

  auto second = open_connection(file);
  ASSERT_TRUE(second.ok()) << second.error().chain();
  auto worker = second->call([](sqlite3*) -> Result<pid_t> { return gettid(); });
  EXPECT_NE(*worker, first_worker) << "a new thread for the new connection";
  EXPECT_EQ(*text_of(*second, "SELECT CAST(count(*) AS TEXT) FROM kept"), "1");
  Connection copy = *second;
  // Sends 2, 4 and 6 through the original and 3 and 5 through the copy. The single row counted
  // before is the 1 from the first connection, so it survived the close.
  for (int i = 2; i <= 6; ++i) {
    Connection& use = i % 2 ? copy : *second;
    ASSERT_TRUE(exec(use, "INSERT INTO kept VALUES (" + std::to_string(i) + ")").ok());
  }
  EXPECT_EQ(*text_of(copy, "SELECT group_concat(x) FROM kept"), "1,2,3,4,5,6")
      << "served in the order sent";
  auto scratch = exec(*second, "SELECT * FROM scratch");
  ASSERT_FALSE(scratch.ok()) << "a new connection, not the old one";
  EXPECT_EQ(scratch.error().chain(), "no such table: scratch");
}

TEST(ConnectionTest, ConcurrentWritersAndReadersLoseNoRow) {
  shared_database();
  constexpr int kWriters = 12;
  constexpr int kRowsEach = 40;
  std::size_t threads_before = live_threads_at_start();
  // Counted in an atomic because twelve threads may add to it at once; the result is checked after
  // all of them have been joined.
  std::atomic<int> failures{0};
  std::vector<std::thread> commands;
  for (int w = 0; w < kWriters; ++w) {
    // Each "command" opens its own connection, writes its rows and reads them back.
    commands.emplace_back([w, &failures] {
      Connection connection = connect();
      std::string user = "concurrent-" + std::to_string(w);
      for (int r = 0; r < kRowsEach; ++r) {
        // Capturing by reference is fine here, since call returns only after the worker has
        // finished with user and r.
        auto written = connection.call([&](sqlite3* db) -> Result<std::int64_t> {
          QM_TRY_ASSIGN(Statement insert,
                        Statement::prepare(db,
                                           "INSERT INTO projects (id, user_id, name, "
                                           "created_at, updated_at) VALUES (?1, ?2, 'n', 1, 1)"));
          // The ids combine writer and row, as in concurrent-3-0, so no two writers insert the
          // same one.
          QM_TRY(insert.bind_all({user + "-" + std::to_string(r), user}));
          return insert.execute();
        });
        auto seen = text_of(connection,
                            "SELECT CAST(count(*) AS TEXT) FROM projects WHERE "
                            "user_id = '" +
                                user + "'");
        // After round r the writer must see r + 1 rows of its own: 1 after the first and 40 after
        // the last. The rows of other writers do not count, as the query filters by user. The
        // value is read only if both calls succeeded.
        if (!written.ok() || !seen.ok() || *seen != std::to_string(r + 1)) ++failures;
      }
    });
  }
  for (auto& command : commands) command.join();
  EXPECT_EQ(failures.load(), 0);
  // A fresh connection must see the committed rows of all writers, 12 * 40 = 480.
  Connection check = connect();
  EXPECT_EQ(*text_of(check,
                     "SELECT CAST(count(*) AS TEXT) FROM projects WHERE user_id LIKE "
                     "'concurrent-%'"),
            std::to_string(kWriters * kRowsEach));
  // The extra one is the worker of check, which is still open here. The writers' connections went
  // with their threads.
  EXPECT_LE(live_threads_down_to(threads_before + 1), threads_before + 1);
}

TEST(ConnectionTest, VectorExtensionOnARepositoryConnection) {
  Connection connection = connect();
  // Pins the exact extension version, so replacing the extension means changing this line as well.
  EXPECT_EQ(*text_of(connection, "SELECT vec_version()"), "v0.1.6");
  EXPECT_EQ(*text_of(connection, "SELECT group_concat(value) FROM vec_each(vec_f32('[1,2,3]'))"),
            "1.0,2.0,3.0");
  // The table is made in the temp schema, so the shared database file stays unchanged and the
  // table goes away with this connection.
  ASSERT_TRUE(exec(connection,
                   "CREATE VIRTUAL TABLE temp.items USING vec0(embedding float[3]);"
                   "INSERT INTO temp.items (rowid, embedding) VALUES "
                   "(1, '[1,0,0]'), (2, '[0,1,0]'), (3, '[0.9,0.1,0]'), (4, '[0,0,1]')")
                  .ok());
  // Asks for the two rows nearest to [1,0,0]. Row 1 is at distance 0 and row 3 at about 0.14, the
  // root of 0.01 + 0.01, while rows 2 and 4 are at about 1.41. The answer is therefore 1, 3 in
  // that order.
  auto nearest = connection.call([](sqlite3* db) -> Result<std::vector<std::int64_t>> {
    QM_TRY_ASSIGN(Statement knn, Statement::prepare(db,
                                                    "SELECT rowid FROM temp.items WHERE "
                                                    "embedding MATCH ?1 AND k = ?2 "
                                                    "ORDER BY distance"));
    QM_TRY(knn.bind_text(1, "[1,0,0]"));
    // The first argument is the parameter's place and the second its value, here k = 2 neighbours.
    QM_TRY(knn.bind_int64(2, 2));
    return knn.map_rows<std::int64_t>([](const Statement& row) { return row.column_int64(0); });
  });
  ASSERT_TRUE(nearest.ok()) << nearest.error().chain();
  EXPECT_EQ(*nearest, (std::vector<std::int64_t>{1, 3}));
}

}  // namespace
}  // namespace quillmark::db
