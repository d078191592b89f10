#include "contracts/project/project.h"

#include "common/json/compact_writer.h"
#include "common/json/document_text.h"
#include "common/json/field_table.h"

namespace quillmark::contracts {
namespace {

// Accepts only a top-level array: ["a","b"] gives two tags and [] gives an empty list. Text that
// does not parse, or any other kind of value, is an error.
Result<std::vector<std::string>> parse_tags_column(std::string_view text) {
  QM_TRY_ASSIGN(json::TopLevelValue top, json::parse_top_level(text));
  switch (top.kind) {
    case json::TopLevelValue::Kind::Array: {
      std::vector<std::string> tags;
      tags.reserve(top.elements.size());
      for (const auto& element : top.elements) {
        // The first element that does not read as a string ends the parse with its error, so a
        // partly read list never gets out.
        QM_TRY_ASSIGN(std::string tag, json::read<std::string>(element));
        tags.push_back(std::move(tag));
      }
      return tags;
    }
    case json::TopLevelValue::Kind::Object:
      // The error is built from an empty object, since only the kind of the value is known to
      // matter here.
      return json::invalid_type(json::Json::object(), "a sequence");
    case json::TopLevelValue::Kind::Other:
      // Leaves the switch for the return below, which reports the value that was found.
      break;
  }
  return json::invalid_type(top.other, "a sequence");
}

// NULL for no tags or an empty list, else the compact JSON array.
std::optional<std::string> tags_column(const std::optional<std::vector<std::string>>& tags) {
  // No tags and an empty list both become NULL, so an empty list comes back as absent when the row
  // is read again.
  if (!tags || tags->empty()) return std::nullopt;
  json::CompactWriter out;
  out.string_list(*tags);
  return std::move(out).text();
}

// The page's camelCase form, shared by the single-project writer and the list writer so that the
// two cannot drift apart.
const json::FieldTable<Project>& project_fields() {
  static const json::FieldTable<Project> table{
      "Project",
      {
          json::field<&Project::id>("id"),
          json::field<&Project::user_id>("userId"),
          json::field<&Project::name>("name"),
          json::field<&Project::description>("description"),
          json::field<&Project::tags>("tags"),
          json::field<&Project::created_at>("createdAt"),
          json::field<&Project::updated_at>("updatedAt"),
      }};
  return table;
}

}  // namespace

Result<Project> project_from_model(ProjectModel model) {
  Project project;
  // A NULL column leaves project.tags unset; only a present column is parsed, and its failure
  // fails the whole conversion.
  if (model.tags) {
    QM_TRY_ASSIGN(project.tags, parse_tags_column(*model.tags));
  }
  project.id = std::move(model.id);
  project.user_id = std::move(model.user_id);
  project.name = std::move(model.name);
  project.description = std::move(model.description);
  project.created_at = model.created_at;
  project.updated_at = model.updated_at;
  return project;
}

Result<ProjectModel> project_model_from_request(const CreateProjectRequest& request, std::string id,
                                                std::int64_t now) {
  ProjectModel model;
  // Built by the same helper as in an update, so both store tags in one form.
  model.tags = tags_column(request.tags);
  model.id = std::move(id);
  model.user_id = request.user_id;
  model.name = request.name;
  model.description = request.description;
  // Both times come from the same reading, so a project that was never updated has equal values.
  model.created_at = now;
  model.updated_at = now;
  return model;
}

Result<ProjectModel> apply_project_update(ProjectModel stored, const UpdateProjectRequest& request,
                                          std::int64_t now) {
  stored.name = request.name;
  // An absent description or tag list clears the stored value; it does not mean "keep the old
  // one".
  stored.description = request.description;
  stored.tags = tags_column(request.tags);
  stored.updated_at = now;
  return stored;
}

std::string write_project(const Project& project) {
  return json::write_struct_text(project_fields(), project);
}

std::string write_project_list(const std::vector<Project>& projects) {
  return json::write_struct_list_text(project_fields(), projects);
}

Result<CreateProjectRequest> read_create_project_request(const json::Json& value) {
  using R = CreateProjectRequest;
  static const json::FieldTable<R> table{"CreateProjectRequest",
                                         {
                                             json::field<&R::user_id>("userId"),
                                             json::field<&R::name>("name"),
                                             json::field<&R::description>("description"),
                                             json::field<&R::tags>("tags"),
                                         }};
  return json::read_struct(table, value);
}

Result<UpdateProjectRequest> read_update_project_request(const json::Json& value) {
  using R = UpdateProjectRequest;
  // There is no userId entry: the owner comes from the stored row.
  static const json::FieldTable<R> table{"UpdateProjectRequest",
                                         {
                                             json::field<&R::id>("id"),
                                             json::field<&R::name>("name"),
                                             json::field<&R::description>("description"),
                                             json::field<&R::tags>("tags"),
                                         }};
  return json::read_struct(table, value);
}

Result<DeleteProjectRequest> read_delete_project_request(const json::Json& value) {
  using R = DeleteProjectRequest;
  static const json::FieldTable<R> table{"DeleteProjectRequest", {json::field<&R::id>("id")}};
  return json::read_struct(table, value);
}

}  // namespace quillmark::contracts
