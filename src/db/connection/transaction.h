#pragma once
// An immediate transaction on one connection. BEGIN IMMEDIATE takes the database's write
// lock at once (waiting out another writer within the connection's busy timeout), so a
// command that reads a row and then writes it back sees no other change in between: a
// second command changing the same row waits until the first has committed, and then
// reads what the first wrote. Dropped uncommitted, the transaction is rolled back.

#include <optional>
#include <string_view>
#include <utility>

#include "common/result.h"
#include "db/connection/connection.h"

namespace quillmark::db {

class Transaction {
 public:
  // A failure to begin (or to commit) logs "Raw Sqlite error: " under `target`, as a
  // failed write does.
  static Result<Transaction> begin_immediate(Connection connection, std::string_view target);

  Transaction(Transaction&& other) noexcept
      : connection_(std::exchange(other.connection_, std::nullopt)), target_(other.target_) {}
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Status commit();

 private:
  Transaction(Connection connection, std::string_view target)
      : connection_(std::move(connection)), target_(target) {}

  std::optional<Connection> connection_;  // empty once committed or moved from
  std::string_view target_;
};

}  // namespace quillmark::db
