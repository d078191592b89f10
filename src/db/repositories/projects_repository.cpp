/*
 * Stores and reads rows of the projects table, with the SQL work done in lambdas handed to the
 * repository's connection. Reads build on one shared SELECT and turn rows into models by column
 * position; insert and update share one list of bound values. A failure inside a lambda comes back
 * as an error result, and the calling method then adds a sentence of context. Writes return the
 * changed-row count, so a write that matched nothing is a success with 0.
 */
#include "db/repositories/projects_repository.h"

#include "common/log.h"
#include "db/repositories/row_debug.h"
#include "db/repositories/value_helpers.h"
#include "db/utils/repository_call.h"

namespace quillmark::db {
namespace {

using contracts::ProjectModel;

constexpr std::string_view kTarget = kProjectsTarget;

constexpr std::string_view kInsertSql =
    "INSERT INTO projects (id, user_id, name, description, tags, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// The position in this list is the parameter number: model.id is ?1 and updated_at is ?7. Both
// insert and update bind it, so adding or moving a field means renumbering both statements. An
// absent description or tags is bound as NULL.
std::vector<Value> row_values(const ProjectModel& model) {
  return {model.id,
          model.user_id,
          model.name,
          optional_text_value(model.description),
          optional_text_value(model.tags),
          integer_value(model.created_at),
          integer_value(model.updated_at)};
}

}  // namespace

// Column numbers follow the order in kSelectProjects, so the two must change together. The first
// failing column ends the mapping: a NULL name is an error, while a NULL description or tags
// becomes an empty optional.
Result<ProjectModel> map_project_row(const Statement& row) {
  ProjectModel model;
  QM_TRY_ASSIGN(model.id, row.column_text(0));
  QM_TRY_ASSIGN(model.user_id, row.column_text(1));
  QM_TRY_ASSIGN(model.name, row.column_text(2));
  QM_TRY_ASSIGN(model.description, row.column_optional_text(3));
  QM_TRY_ASSIGN(model.tags, row.column_optional_text(4));
  QM_TRY_ASSIGN(model.created_at, row.column_int64(5));
  QM_TRY_ASSIGN(model.updated_at, row.column_int64(6));
  return model;
}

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
        // The value list grows together with the SQL text, because bind_all refuses a count that
        // differs from the placeholders. Limit 20 with offset 40 gives three values for ?1 to ?3;
        // limit 20 alone gives two; with neither, only the user id is bound.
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
        log_statement(kTarget, sql);
        QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, sql));
        // Logged between prepare and bind, so SQL that fails to prepare leaves the statement
        // record but not this one.
        log::debug(kTarget, querying);
        QM_TRY(statement.bind_all(values));
        QM_TRY_ASSIGN(auto rows, statement.map_rows<ProjectModel>(map_project_row));
        log::debug(kTarget, "Successfully retrieved " + std::to_string(rows.size()) + " projects");
        return rows;
      })
      .context("Failed to find all projects");
}

Result<std::int64_t> ProjectsRepository::insert(const ProjectModel& model) {
  return connection_
      .call([&](sqlite3* db) -> Result<std::int64_t> {
        log::debug(kTarget, "Attempting to insert project: " + contracts::debug_text(model));
        // This record's text differs from the shared one ("affectd"), so the write is run here.
        auto run = [&]() -> Result<std::int64_t> {
          QM_TRY_ASSIGN(Statement statement, Statement::prepare(db, kInsertSql));
          QM_TRY(statement.bind_all(row_values(model)));
          return statement.execute();
        };
        // The inner lambda gathers prepare, bind and execute failures in one result; without it
        // QM_TRY would leave before the error could be logged.
        auto changed = run();
        if (!changed) {
          // This record is written before the outer context is attached, so it carries the error
          // as the statement gave it.
          log_raw_sqlite_error(kTarget, changed.error());
          return changed;
        }
        log::debug(kTarget, "Insert successful, " + std::to_string(*changed) + " rows affectd");
        return changed;
      })
      .context("Failed to insert a project");
}

Result<std::int64_t> ProjectsRepository::update(const ProjectModel& model) {
  return connection_
      .call([&](sqlite3* db) -> Result<std::int64_t> {
        log::debug(kTarget, "Executing update for project: " + contracts::debug_text(model));
        // SQLite counts parameters by the highest number used, so ?7 makes seven and the full
        // row_values list fits although ?2 and ?6 do not appear. User_id and created_at are
        // therefore bound but left unchanged in the row. An id that matches no row gives 0, not an
        // error.
        return execute_write(db, kTarget,
                             "UPDATE projects SET name = ?3, description = ?4, tags = ?5, "
                             "updated_at = ?7 WHERE id = ?1",
                             row_values(model), "Project update successful, ");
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
