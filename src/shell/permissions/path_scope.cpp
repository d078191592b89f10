/*
 * Decides whether a file path lies inside the allowed folders of a set of scopes. The path is
 * resolved first, then compared component by component with the scope patterns, whose folder
 * variables are replaced by resolved folders. Both sides must be in resolved form, or a linked
 * folder would not match its own files.
 */
#include "shell/permissions/path_scope.h"

#include <system_error>

#include "common/paths.h"
#include "shell/permissions/gate.h"

namespace quillmark::shell::permissions {
namespace {

namespace fs = std::filesystem;

// The root is dropped and so is the empty part a trailing separator leaves: "/a/b/" gives "a" and
// "b".
std::vector<std::string> components(const fs::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path.relative_path()) {
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

bool match_from(const std::vector<std::string>& pattern, std::size_t p,
                const std::vector<std::string>& path, std::size_t i) {
  if (p == pattern.size()) return i == path.size();
  if (pattern[p] == "**") {
    for (std::size_t skip = i; skip <= path.size(); ++skip) {
      if (match_from(pattern, p + 1, path, skip)) return true;
    }
    return false;
  }
  if (i == path.size()) return false;
  // Within one component "*" works as it does for labels.
  return label_matches(pattern[p], path[i]) && match_from(pattern, p + 1, path, i + 1);
}

bool matches_any(const std::vector<Json>& values, const fs::path& path,
                 const BaseFolders& folders) {
  for (const auto& value : values) {
    auto member = value.find("path");
    if (member == value.end() || !member->is_string()) continue;
    auto pattern = resolve_pattern(member->get<std::string>(), folders);
    if (pattern && path_matches(*pattern, path)) return true;
  }
  return false;
}

}  // namespace

// The data folder is passed twice: $APPDATA and $APPLOCALDATA name the same folder here.
Result<BaseFolders> app_base_folders() {
  QM_TRY_ASSIGN(auto config, paths::app_config_dir());
  QM_TRY_ASSIGN(auto data, paths::app_data_dir());
  QM_TRY_ASSIGN(auto cache, paths::app_cache_dir());
  QM_TRY_ASSIGN(auto log_dir, paths::app_log_dir());
  return BaseFolders{config, data, data, cache, log_dir};
}

std::optional<fs::path> resolve_path(const fs::path& path) {
  if (path.empty() || !path.is_absolute()) return std::nullopt;
  // Follows links of the part that exists, as the kernel would, then folds the rest.
  // Folding can bring a link into the existing part ("missing/../link/x"), so this repeats
  // until nothing changes. Callers operate on the resolved path, so what was checked is
  // what is opened.
  std::error_code ec;
  fs::path resolved = path;
  // The limit ends a path that does not settle: it is refused, as is one that cannot be resolved
  // because of an error.
  for (int round = 0;; ++round) {
    auto next = fs::weakly_canonical(resolved, ec);
    if (ec || round == 40) return std::nullopt;
    if (next == resolved) break;
    resolved = std::move(next);
  }
  // A trailing separator names the same folder.
  if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path()) {
    // "/d/a/" becomes "/d/a". The root is left alone, since it has no shorter form.
    resolved = resolved.parent_path();
  }
  return resolved;
}

std::optional<fs::path> resolve_pattern(const std::string& pattern, const BaseFolders& folders) {
  struct Variable {
    const char* name;
    const fs::path* folder;
  };
  const Variable variables[] = {{"$APPCONFIG", &folders.app_config},
                                {"$APPLOCALDATA", &folders.app_local_data},
                                {"$APPDATA", &folders.app_data},
                                {"$APPCACHE", &folders.app_cache},
                                {"$APPLOG", &folders.app_log}};
  for (const auto& variable : variables) {
    std::string_view name(variable.name);
    if (!pattern.starts_with(name)) continue;
    std::string_view rest(pattern);
    rest.remove_prefix(name.size());
    if (!rest.empty() && rest.front() != '/') continue;  // "$APPDATAX" is no variable
    auto base = resolve_path(*variable.folder);
    if (!base) return std::nullopt;
    // The strings are joined because rest starts with "/": the path operator "/" would take it as
    // absolute and throw the base away.
    return rest.empty() ? *base : fs::path(base->string() + std::string(rest));
  }
  return std::nullopt;
}

bool path_matches(const fs::path& pattern, const fs::path& path) {
  return match_from(components(pattern), 0, components(path), 0);
}

bool path_in_scopes(const std::vector<const Scope*>& scopes, const fs::path& path,
                    const BaseFolders& folders) {
  auto resolved = resolve_path(path);
  return resolved && resolved_path_in_scopes(scopes, *resolved, folders);
}

bool resolved_path_in_scopes(const std::vector<const Scope*>& scopes, const fs::path& resolved,
                             const BaseFolders& folders) {
  bool allowed = false;
  for (const auto* scope : scopes) {
    // A denial in one scope wins over an allowance in another, whatever their order, so a match
    // found earlier is kept in a flag and not returned at once. Without scopes the answer is
    // false.
    if (matches_any(scope->deny, resolved, folders)) return false;
    allowed = allowed || matches_any(scope->allow, resolved, folders);
  }
  return allowed;
}

}  // namespace quillmark::shell::permissions
