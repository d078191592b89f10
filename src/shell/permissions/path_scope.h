#pragma once
// File-system scopes. A path is resolved before it is matched (made absolute, "." and
// ".." folded, symbolic links of its existing part followed), and so are the scope's
// folders, so neither "$APPDATA/../.ssh/id_rsa" nor a link out of the folder gets in.

#include <filesystem>
#include <optional>
#include <vector>

#include "common/result.h"
#include "shell/permissions/access_list.h"

namespace quillmark::shell::permissions {

// The folders behind $APPCONFIG, $APPDATA, $APPLOCALDATA, $APPCACHE and $APPLOG.
struct BaseFolders {
  std::filesystem::path app_config;
  std::filesystem::path app_data;
  std::filesystem::path app_local_data;
  std::filesystem::path app_cache;
  std::filesystem::path app_log;
};

Result<BaseFolders> app_base_folders();

// The absolute, resolved form of `path`; nothing for a relative or empty path. A file
// still to be created resolves through its nearest existing parent.
std::optional<std::filesystem::path> resolve_path(const std::filesystem::path& path);

// "$APPDATA/**" -> "<resolved app data folder>/**"; nothing for an unknown variable.
std::optional<std::filesystem::path> resolve_pattern(const std::string& pattern,
                                                     const BaseFolders& folders);

// Glob match of resolved paths: "*" within one component, "**" across any number.
bool path_matches(const std::filesystem::path& pattern, const std::filesystem::path& path);

// True when the path, once resolved, matches an allowed "path" value of the scopes and no
// denied one.
bool path_in_scopes(const std::vector<const Scope*>& scopes, const std::filesystem::path& path,
                    const BaseFolders& folders);

// The same for a path that resolve_path has resolved already: it is matched as it is, so
// the path checked is exactly the one the caller then opens.
bool resolved_path_in_scopes(const std::vector<const Scope*>& scopes,
                             const std::filesystem::path& resolved, const BaseFolders& folders);

}  // namespace quillmark::shell::permissions
