// The file-system scopes over a temporary folder of links: one out of the scope folder, one
// back into it, one to its parent, one to itself and one to nothing. A path the scope
// accepts resolves, as the kernel would see it, under the scope folder and outside its
// denied part.

#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "shell/permissions/path_scope.h"

namespace {

namespace fs = std::filesystem;
using namespace quillmark::shell::permissions;
using quillmark::fuzz::check;

struct Folder {
  fs::path root;  // resolved
  fs::path data;  // the scope folder, $APPDATA
  BaseFolders folders;
};

const Folder& folder() {
  static const Folder made = [] {
    std::string pattern = (fs::temp_directory_path() / "qm-fuzz-scope-XXXXXX").string();
    Folder f;
    f.root = fs::canonical(::mkdtemp(pattern.data()));
    f.data = f.root / "data";
    fs::create_directories(f.data / "files");
    fs::create_directories(f.data / "secret");
    fs::create_directories(f.root / "outside");
    for (const fs::path& file :
         {f.data / "files/doc.txt", f.data / "secret/key", f.root / "outside/file"}) {
      std::FILE* out = std::fopen(file.c_str(), "w");
      if (out != nullptr) std::fclose(out);
    }
    fs::create_directory_symlink(f.root / "outside", f.data / "link_out");
    fs::create_directory_symlink(f.data / "files", f.data / "link_in");
    fs::create_directory_symlink("..", f.data / "files/up");
    fs::create_symlink(f.data / "loop", f.data / "loop");
    fs::create_symlink(f.root / "missing/x", f.data / "dangling");
    fs::create_symlink("../secret/key", f.data / "files/key_link");
    f.folders = {f.root / "config", f.data, f.data, f.root / "cache", f.data / "logs"};
    return f;
  }();
  return made;
}

// What the kernel opens for `path`: the links of the existing part followed, the rest
// folded.
fs::path kernel_view(const fs::path& path) {
  fs::path existing = path;
  fs::path rest;
  while (!existing.empty()) {
    char resolved[PATH_MAX];
    if (::realpath(existing.c_str(), resolved) != nullptr) {
      return (fs::path(resolved) / rest).lexically_normal();
    }
    rest = existing.filename() / rest;
    existing = existing.parent_path();
    if (existing == existing.root_path()) break;
  }
  return (existing / rest).lexically_normal();
}

bool within(const fs::path& path, const fs::path& dir) {
  const std::string text = path.string();
  const std::string base = dir.string();
  return text == base || text == base + "/" || text.starts_with(base + "/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Folder& f = folder();
  static const Scope scope{{{{"path", "$APPDATA/**"}}}, {{{"path", "$APPDATA/secret/**"}}}};
  static const std::vector<const Scope*> scopes{&scope};

  const std::string text(quillmark::fuzz::as_text(data, size));
  if (text.find('\0') != std::string::npos) return 0;  // the file commands refuse it first
  const fs::path path = text.starts_with('/') ? fs::path(text) : f.data / text;
  if (!path_in_scopes(scopes, path, f.folders)) return 0;

  const auto resolved = resolve_path(path);
  check(resolved.has_value(), "accepted but not resolved", text);
  check(resolved_path_in_scopes(scopes, *resolved, f.folders),
        "accepted, but its resolved form is not", resolved->string());
  const fs::path opened = kernel_view(*resolved);
  check(within(opened, f.data), "accepted out of the scope folder", opened.string());
  check(!within(opened, f.data / "secret"), "accepted in the denied folder", opened.string());
  return 0;
}
