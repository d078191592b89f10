// Immediate transactions on real connections to one file: a commit is seen by the next
// connection, a transaction dropped uncommitted leaves nothing and no lock behind, and one
// begun while another holds the write lock waits for it and then reads what it wrote.

#include "db/connection/transaction.h"

#include <gtest/gtest.h>

#include <future>

#include "db/utils/statement.h"
#include "db_test_support.h"

namespace quillmark::db {
namespace {

using testing::shared_database;

Connection connect() {
  auto connection = get_connection(shared_database());
  EXPECT_TRUE(connection.ok()) << connection.error().chain();
  return std::move(connection).value();
}

Status exec(Connection& connection, std::string sql) {
  return connection.call([sql = std::move(sql)](sqlite3* db) { return execute_batch(db, sql); });
}

Result<std::string> project_name(Connection& connection, const std::string& id) {
  return connection.call([&](sqlite3* db) -> Result<std::string> {
    QM_TRY_ASSIGN(Statement statement,
                  Statement::prepare(db, "SELECT name FROM projects WHERE id = ?1"));
    QM_TRY(statement.bind_all({id}));
    return statement.map_one<std::string>([](const Statement& row) { return row.column_text(0); });
  });
}

Status insert_project(Connection& connection, const std::string& id) {
  return exec(connection,
              "INSERT INTO projects (id, user_id, name, created_at, updated_at) "
              "VALUES ('" +
                  id + "', 'transactions', 'n', 1, 1)");
}

constexpr std::string_view kTarget = "db::tests";

TEST(TransactionTest, CommittedIsSeenAndDroppedLeavesNothingBehind) {
  Connection writer = connect();
  {
    auto transaction = Transaction::begin_immediate(writer, kTarget);
    ASSERT_TRUE(transaction) << transaction.error().chain();
    ASSERT_TRUE(insert_project(writer, "dropped"));
  }
  {
    auto transaction = Transaction::begin_immediate(writer, kTarget);
    ASSERT_TRUE(transaction) << transaction.error().chain();
    ASSERT_TRUE(insert_project(writer, "committed"));
    ASSERT_TRUE(transaction->commit());
  }
  // The writer's connection stays open: the dropped transaction holds no lock.
  Connection other = connect();
  EXPECT_EQ(project_name(other, "dropped").error().outermost(), Statement::kNoRowsMessage);
  EXPECT_EQ(*project_name(other, "committed"), "n");
  auto next = Transaction::begin_immediate(other, kTarget);
  ASSERT_TRUE(next) << next.error().chain();
  EXPECT_TRUE(next->commit());
}

TEST(TransactionTest, ASecondOneWaitsForTheFirstAndReadsWhatItWrote) {
  Connection first = connect();
  ASSERT_TRUE(insert_project(first, "shared"));
  auto held = Transaction::begin_immediate(first, kTarget);
  ASSERT_TRUE(held) << held.error().chain();
  auto second = std::async(std::launch::async, [] {
    Connection connection = connect();
    auto transaction = Transaction::begin_immediate(connection, kTarget);
    if (!transaction) return transaction.error().chain();
    auto name = project_name(connection, "shared");
    return name ? *name : name.error().chain();
  });
  ASSERT_TRUE(exec(first, "UPDATE projects SET name = 'renamed' WHERE id = 'shared'"));
  ASSERT_TRUE(held->commit());
  EXPECT_EQ(second.get(), "renamed");
}

}  // namespace
}  // namespace quillmark::db
