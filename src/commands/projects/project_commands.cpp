// get_projects, get_project, create_project, update_project and delete_project. Every
// command scopes its work to the userId argument.

#include "commands/json_text_body.h"
#include "commands/projects/register.h"
#include "contracts/support/uuid_v7.h"
#include "db/repositories/projects_repository.h"
#include "db/utils/time.h"
#include "dispatch/args.h"

namespace quillmark::commands {
namespace {

using contracts::CreateProjectRequest;
using contracts::DeleteProjectRequest;
using contracts::Project;
using contracts::UpdateProjectRequest;
using db::ProjectsRepository;

constexpr const char* kRepositoryOpenFailed = "Failed to initialize project repository";

Result<std::string> get_projects(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(std::string user_id, dispatch::required_text(invoke, "userId"));
  QM_TRY_ASSIGN(auto limit, dispatch::optional_u64(invoke, "limit"));
  QM_TRY_ASSIGN(auto offset, dispatch::optional_u64(invoke, "offset"));
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto rows, repository.find_all(user_id, limit, offset),
                        "Failed to find all projects");
  std::vector<Project> projects;
  projects.reserve(rows.size());
  for (auto& row : rows) {
    QM_TRY_ASSIGN_CONTEXT(auto project, contracts::project_from_model(std::move(row)),
                          "Failed to convert ProjectModels to Projects");
    projects.push_back(std::move(project));
  }
  return contracts::write_project_list(projects);
}

Result<std::string> get_project(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(std::string user_id, dispatch::required_text(invoke, "userId"));
  QM_TRY_ASSIGN(std::string id, dispatch::required_text(invoke, "id"));
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(id, user_id),
                        "Failed to find project by id");
  if (!found) return std::string(kNullReply);
  QM_TRY_ASSIGN_CONTEXT(auto project, contracts::project_from_model(std::move(*found)),
                        "Failed to convert ProjectModel to Project");
  return contracts::write_project(project);
}

Result<std::string> create_project(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(auto request, dispatch::required<CreateProjectRequest>(invoke, "request"));
  QM_TRY_ASSIGN_CONTEXT(auto model,
                        contracts::project_model_from_request(request, contracts::new_uuid_v7(),
                                                              db::now_unix_seconds()),
                        "Failed to parse request into ProjectModel");
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_CONTEXT(repository.insert(model), "Failed to insert project into database");
  return std::string(kNullReply);
}

Result<std::string> update_project(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(std::string user_id, dispatch::required_text(invoke, "userId"));
  QM_TRY_ASSIGN(auto request, dispatch::required<UpdateProjectRequest>(invoke, "request"));
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(request.id, user_id),
                        "Failed to find project by id");
  if (!found) return Error("Project with id '" + request.id + "' not found");
  QM_TRY_ASSIGN_CONTEXT(
      auto updated,
      contracts::apply_project_update(std::move(*found), request, db::now_unix_seconds()),
      "Failed to apply updates to project");
  QM_TRY_CONTEXT(repository.update(updated), "Failed to update project");
  return std::string(kNullReply);
}

Result<std::string> delete_project(const shell::Invoke& invoke) {
  QM_TRY_ASSIGN(std::string user_id, dispatch::required_text(invoke, "userId"));
  QM_TRY_ASSIGN(auto request, dispatch::required<DeleteProjectRequest>(invoke, "request"));
  QM_TRY_ASSIGN_CONTEXT(auto repository, ProjectsRepository::open(), kRepositoryOpenFailed);
  QM_TRY_CONTEXT(repository.remove(request.id, user_id), "Failed to delete project");
  return std::string(kNullReply);
}

}  // namespace

void register_projects_commands(dispatch::CommandTable& table) {
  table.add("get_projects", json_text_body(get_projects));
  table.add("get_project", json_text_body(get_project));
  table.add("create_project", json_text_body(create_project));
  table.add("update_project", json_text_body(update_project));
  table.add("delete_project", json_text_body(delete_project));
}

}  // namespace quillmark::commands
