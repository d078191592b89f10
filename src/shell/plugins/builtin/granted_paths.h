#pragma once
// Paths the user picked in a save dialog: writable for the rest of this run, even outside
// the file-system scopes. Nothing is persisted, so a restart forgets them.

#include <filesystem>

namespace quillmark::shell::plugins {

void grant_path_for_this_run(const std::filesystem::path& resolved_path);
bool is_granted_for_this_run(const std::filesystem::path& resolved_path);

}  // namespace quillmark::shell::plugins
