#pragma once
// The repository over projects. Reads and deletes filter on the user; update names the
// row by its id alone, after the command's lookup by id and user has found it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "contracts/project/project.h"
#include "db/connection/connection.h"
#include "db/connection/transaction.h"
#include "db/utils/statement.h"

namespace quillmark::db {

inline constexpr std::string_view kProjectsTarget = "db::repositories::projects_repository";

Result<contracts::ProjectModel> map_project_row(const Statement& row);

class ProjectsRepository {
 public:
  static Result<ProjectsRepository> open(const DatabaseLocation& database);
  explicit ProjectsRepository(Connection connection) : connection_(std::move(connection)) {}

  Result<std::optional<contracts::ProjectModel>> find_by_id(const std::string& id,
                                                            const std::string& user_id);
  // An offset without a limit is dropped.
  Result<std::vector<contracts::ProjectModel>> find_all(const std::string& user_id,
                                                        std::optional<std::uint64_t> limit,
                                                        std::optional<std::uint64_t> offset);
  Result<std::int64_t> insert(const contracts::ProjectModel& model);
  Result<std::int64_t> update(const contracts::ProjectModel& model);
  Result<std::int64_t> remove(const std::string& id, const std::string& user_id);

  // Holds the write lock until committed: the command's lookup and its write in between
  // see no other call's change.
  Result<Transaction> begin_immediate() {
    return Transaction::begin_immediate(connection_, kProjectsTarget);
  }

 private:
  Connection connection_;
};

}  // namespace quillmark::db
