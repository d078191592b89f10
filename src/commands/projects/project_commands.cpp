// get_projects, get_project, create_project, update_project and delete_project. Every
// command scopes its work to the userId argument.

#include <functional>

#include "commands/arguments.h"
#include "commands/projects/register.h"
#include "contracts/support/uuid_v7.h"
#include "db/repositories/projects_repository.h"
#include "db/utils/time.h"

namespace quillmark::commands {
namespace {

using contracts::CreateProjectRequest;
using contracts::DeleteProjectRequest;
using contracts::Project;
using contracts::UpdateProjectRequest;
using db::ProjectsRepository;

// Shared by all five commands, so a failed open reads the same whichever command was called.
constexpr const char* kRepositoryOpenFailed = "Failed to initialize project repository";

// Arguments of get_projects. An absent limit or offset is passed to the repository as absent.
struct GetProjectsArgs {
  std::string user_id;
  std::optional<std::uint64_t> limit;
  std::optional<std::uint64_t> offset;
};
// Ties the argument names that callers send to the members above; a member not listed here would
// stay at its default.
const json::FieldTable<GetProjectsArgs> kGetProjectsArgs{
    "GetProjectsArgs",
    {json::field<&GetProjectsArgs::user_id>("userId"),
     json::field<&GetProjectsArgs::limit>("limit"),
     json::field<&GetProjectsArgs::offset>("offset")}};

// Fetches the user's projects and converts them one by one, keeping the order in which the
// repository returned them.
Result<dispatch::Reply> get_projects(const db::DatabaseLocation& database,
                                     const GetProjectsArgs& args) {
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(database), kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto rows, repository.find_all(args.user_id, args.limit, args.offset),
                        "Failed to find all projects");
  std::vector<Project> projects;
  projects.reserve(rows.size());
  for (auto& row : rows) {
    // The first row that fails to convert ends the command with an error, so no partial list is
    // sent. Each row is moved from, so rows is spent after the loop.
    QM_TRY_ASSIGN_CONTEXT(auto project, contracts::project_from_model(std::move(row)),
                          "Failed to convert ProjectModels to Projects");
    projects.push_back(std::move(project));
  }
  return dispatch::Reply::compact_text(contracts::write_project_list(projects));
}

// Answers null when the user has no project with this id; update_project treats the same case as
// an error.
Result<dispatch::Reply> get_project(const db::DatabaseLocation& database,
                                    const UserItemArgs& args) {
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(database), kRepositoryOpenFailed);
  // The project id comes first and the user id second, the reverse of the knowledge-item
  // repository's find_by_id. Take care when copying calls between the two.
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(args.id, args.user_id),
                        "Failed to find project by id");
  if (!found) return dispatch::Reply::null();
  QM_TRY_ASSIGN_CONTEXT(auto project, contracts::project_from_model(std::move(*found)),
                        "Failed to convert ProjectModel to Project");
  return dispatch::Reply::compact_text(contracts::write_project(project));
}

Result<dispatch::Reply> create_project(const db::DatabaseLocation& database,
                                       const RequestArgs<CreateProjectRequest>& args) {
  // Unlike the knowledge-item builder, this conversion can fail. It runs before the repository is
  // opened, so a request that cannot be converted never reaches the database.
  QM_TRY_ASSIGN_CONTEXT(auto model,
                        contracts::project_model_from_request(
                            args.request, contracts::new_uuid_v7(), db::now_unix_seconds()),
                        "Failed to parse request into ProjectModel");
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(database), kRepositoryOpenFailed);
  QM_TRY_CONTEXT(repository.insert(model), "Failed to insert project into database");
  // The generated id is not sent back to the caller.
  return dispatch::Reply::null();
}

Result<dispatch::Reply> update_project(const db::DatabaseLocation& database,
                                       const UserRequestArgs<UpdateProjectRequest>& args) {
  const auto& [user_id, request] = args;
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(database), kRepositoryOpenFailed);
  // The lookup and the UPDATE are one transaction: a project deleted meanwhile is not
  // reported as updated.
  QM_TRY_ASSIGN_CONTEXT(auto transaction, repository.begin_immediate(),
                        "Failed to find project by id");
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(request.id, user_id),
                        "Failed to find project by id");
  if (!found) return Error("Project with id '" + request.id + "' not found");
  QM_TRY_ASSIGN_CONTEXT(
      auto updated,
      contracts::apply_project_update(std::move(*found), request, db::now_unix_seconds()),
      "Failed to apply updates to project");
  QM_TRY_CONTEXT(repository.update(updated), "Failed to update project");
  QM_TRY_CONTEXT(transaction.commit(), "Failed to update project");
  return dispatch::Reply::null();
}

// Does no lookup of its own; the project id and the user id go to the repository together, in the
// same order as in the lookups above.
Result<dispatch::Reply> delete_project(const db::DatabaseLocation& database,
                                       const UserRequestArgs<DeleteProjectRequest>& args) {
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(database), kRepositoryOpenFailed);
  QM_TRY_CONTEXT(repository.remove(args.request.id, args.user_id), "Failed to delete project");
  return dispatch::Reply::null();
}

}  // namespace

// Update and delete use the field table that pairs a user id with a request, while create decodes
// a request alone. Each table must match its body's argument type.
void register_projects_commands(dispatch::CommandTable& table,
                                const db::DatabaseLocation& database) {
  table.add("get_projects", kGetProjectsArgs, std::bind_front(get_projects, database));
  table.add("get_project", kUserItemArgs, std::bind_front(get_project, database));
  table.add("create_project", kRequestArgs<CreateProjectRequest>,
            std::bind_front(create_project, database));
  table.add("update_project", kUserRequestArgs<UpdateProjectRequest>,
            std::bind_front(update_project, database));
  table.add("delete_project", kUserRequestArgs<DeleteProjectRequest>,
            std::bind_front(delete_project, database));
}

}  // namespace quillmark::commands
