#pragma once
// A project as stored (ProjectModel, the seven columns of projects), as the page receives
// it (Project), and the request bodies of the project commands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json/read.h"

namespace quillmark::contracts {

struct ProjectModel {
  std::string id;
  std::string user_id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> tags;  // compact JSON array of strings; NULL for no tags
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
};

struct Project {
  std::string id;
  std::string user_id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::vector<std::string>> tags;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
};

struct CreateProjectRequest {
  std::string user_id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::vector<std::string>> tags;
};

struct UpdateProjectRequest {
  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::vector<std::string>> tags;
};

struct DeleteProjectRequest {
  std::string id;
};

// Copies every member and parses the tags column; the error is the reader's message.
Result<Project> project_from_model(ProjectModel model);

// The row of a new project with the given id and clock reading.
Result<ProjectModel> project_model_from_request(const CreateProjectRequest& request, std::string id,
                                                std::int64_t now);

// Replaces name, description and tags as a whole and sets updated_at to `now`.
Result<ProjectModel> apply_project_update(ProjectModel stored, const UpdateProjectRequest& request,
                                          std::int64_t now);

std::string write_project(const Project& project);
std::string write_project_list(const std::vector<Project>& projects);

Result<CreateProjectRequest> read_create_project_request(const json::Json& value);
Result<UpdateProjectRequest> read_update_project_request(const json::Json& value);
Result<DeleteProjectRequest> read_delete_project_request(const json::Json& value);

}  // namespace quillmark::contracts

namespace quillmark::json {
template <>
struct JsonRead<contracts::CreateProjectRequest> {
  static Result<contracts::CreateProjectRequest> read(const Json& value) {
    return contracts::read_create_project_request(value);
  }
};
template <>
struct JsonRead<contracts::UpdateProjectRequest> {
  static Result<contracts::UpdateProjectRequest> read(const Json& value) {
    return contracts::read_update_project_request(value);
  }
};
template <>
struct JsonRead<contracts::DeleteProjectRequest> {
  static Result<contracts::DeleteProjectRequest> read(const Json& value) {
    return contracts::read_delete_project_request(value);
  }
};
}  // namespace quillmark::json
