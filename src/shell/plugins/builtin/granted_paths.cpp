/*
 * Keeps one process-wide set of resolved paths behind a mutex; lookups match the exact path, so
 * granting a folder grants nothing inside it, and both calls need paths resolved the same way.
 */
#include "shell/plugins/builtin/granted_paths.h"

#include <mutex>
#include <set>

namespace quillmark::shell::plugins {
namespace {

struct Granted {
  std::mutex mutex;
  std::set<std::filesystem::path> paths;
};

Granted& granted() {
  static Granted instance;
  return instance;
}

}  // namespace

void grant_path_for_this_run(const std::filesystem::path& resolved_path) {
  std::lock_guard lock(granted().mutex);
  granted().paths.insert(resolved_path);
}

bool is_granted_for_this_run(const std::filesystem::path& resolved_path) {
  std::lock_guard lock(granted().mutex);
  return granted().paths.contains(resolved_path);
}

}  // namespace quillmark::shell::plugins
