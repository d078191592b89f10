#include "db/repositories/projects_repository.h"

#include "common/log.h"
#include "db/repositories/column_table.h"
#include "db/repositories/row_debug.h"
#include "db/repositories/value_helpers.h"
#include "db/utils/repository_call.h"

namespace quillmark::db {
namespace {

using contracts::ProjectModel;

constexpr std::string_view kTarget = kProjectsTarget;

// The seven columns of projects, in ProjectModel's field order.
const ColumnTable<ProjectModel>& project_columns() {
  using P = ProjectModel;
  static const ColumnTable<P> table{"ProjectModel",
                                    {
                                        column<&P::id>("id"),
                                        column<&P::user_id>("user_id"),
                                        column<&P::name>("name", kUpdated),
                                        column<&P::description>("description", kUpdated),
                                        column<&P::tags>("tags", kUpdated),
                                        column<&P::created_at>("created_at"),
                                        column<&P::updated_at>("updated_at", kUpdated),
                                    }};
  return table;
}

const std::string kSelectProjects = "SELECT " + project_columns().list("") + " FROM projects";

const std::string kInsertSql = "INSERT INTO projects (" + project_columns().list("") +
                               ") VALUES (" + project_columns().placeholders() + ")";

const std::string kUpdateSql =
    "UPDATE projects SET " + project_columns().assignments() + project_columns().where_id();

}  // namespace

Result<ProjectModel> map_project_row(const Statement& row) { return project_columns().read(row); }

// A connection failure is returned unchanged; context is added only by the operations.
Result<ProjectsRepository> ProjectsRepository::open(const DatabaseLocation& database) {
  QM_TRY_ASSIGN(Connection connection, get_connection(database));
  return ProjectsRepository(std::move(connection));
}

Result<std::optional<ProjectModel>> ProjectsRepository::find_by_id(const std::string& id,
                                                                   const std::string& user_id) {
  log::debug(kTarget, "Attempting to find project by id: " + id + " for user: " + user_id);
  // The lambda captures the arguments by reference, so it relies on having finished by the time
  // call returns.
  return connection_
      .call([&](sqlite3* db) -> Result<std::optional<ProjectModel>> {
        std::string sql = std::string(kSelectProjects) + " WHERE id = ?1 AND user_id = ?2";
        QM_TRY_ASSIGN(auto row, first_row(db, kTarget, sql, {id, user_id}));
        if (!row) {
          log::debug(kTarget, "No project found with id: " + id + " for user: " + user_id);
          // An unknown id and an id owned by another user both end here, as an empty optional and
          // not an error.
          return std::optional<ProjectModel>();
        }
        // The statement is still standing on its row, so the log record and the mapping read the
        // same columns without a second step.
        const Statement& statement = *row;
        log::debug(kTarget, "Found project: " + debug_row(statement));
        QM_TRY_ASSIGN(ProjectModel model, map_project_row(statement));
        return std::optional<ProjectModel>(std::move(model));
      })
      .context("Failed to find a project by id");
}

Result<std::vector<ProjectModel>> ProjectsRepository::find_all(
    const std::string& user_id, std::optional<std::uint64_t> limit,
    std::optional<std::uint64_t> offset) {
  log::debug(kTarget, "Attempting to find all projects for user: " + user_id + " with limit: " +
                          debug_optional(limit) + ", offset: " + debug_optional(offset));
  return connection_
      .call([&](sqlite3* db) -> Result<std::vector<ProjectModel>> {
        std::string sql =
            std::string(kSelectProjects) + " WHERE user_id = ?1 ORDER BY updated_at DESC";
        std::vector<Value> values{user_id};
        std::string querying = "Querying without limit or offset";
        if (limit && offset) {
          sql += " LIMIT ?2 OFFSET ?3";
          values.push_back(integer_value(static_cast<std::int64_t>(*limit)));
          values.push_back(integer_value(static_cast<std::int64_t>(*offset)));
          querying = "Querying with limit: " + std::to_string(*limit) +
                     " and offset: " + std::to_string(*offset);
        } else if (limit) {
          sql += " LIMIT ?2";
          values.push_back(integer_value(static_cast<std::int64_t>(*limit)));
          querying = "Querying with limit: " + std::to_string(*limit);
        }
        QM_TRY_ASSIGN(Statement statement, prepare_read(db, kTarget, sql, values));
        log::debug(kTarget, querying);
        QM_TRY_ASSIGN(auto rows, statement.map_rows<ProjectModel>(map_project_row));
        log::debug(kTarget, "Successfully retrieved " + std::to_string(rows.size()) + " projects");
        return rows;
      })
      .context("Failed to find all projects");
}

Result<std::int64_t> ProjectsRepository::insert(const ProjectModel& model) {
  return connection_
      .call([&](sqlite3* db) -> Result<std::int64_t> {
        log::debug(kTarget, "Attempting to insert project: " + project_columns().debug_text(model));
        return execute_write(db, kTarget, kInsertSql, project_columns().values(model),
                             "Insert successful, ", " rows affectd");
      })
      .context("Failed to insert a project");
}

Result<std::int64_t> ProjectsRepository::update(const ProjectModel& model) {
  return connection_
      .call([&](sqlite3* db) -> Result<std::int64_t> {
        log::debug(kTarget, "Executing update for project: " + project_columns().debug_text(model));
        return execute_write(db, kTarget, kUpdateSql, project_columns().update_values(model),
                             "Project update successful, ");
      })
      .context("Failed to update a project");
}

Result<std::int64_t> ProjectsRepository::remove(const std::string& id, const std::string& user_id) {
  log::debug(kTarget, "Attempting to delete project with id: " + id + " for user: " + user_id);
  return connection_
      .call([&](sqlite3* db) -> Result<std::int64_t> {
        // Both conditions must match, so another user's project is left in place and the count is
        // 0.
        return execute_write(db, kTarget, "DELETE FROM projects WHERE id = ?1 AND user_id = ?2",
                             {id, user_id}, "Project deletion successful, ");
      })
      .context("Failed to delete a project");
}

}  // namespace quillmark::db
