// The lookup key of an embedded file: a key made from a key is the same key (a share
// prefix, kept as written with its "\" separators, aside), and a path without a drive or
// share prefix keys as "/" followed by its non-empty components other than "." joined by
// "/" (".." kept as it is), whichever of "/" and "\" separated them.

#include <string>

#include "fuzz/fuzz_support.h"
#include "shell/assets/asset_path_key.h"

namespace {

using quillmark::fuzz::check;
using quillmark::shell::assets::AssetPathKey;

bool has_prefix(std::string_view path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
  return drive || path.starts_with("\\\\");
}

std::string expected_key(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
    const std::string_view component = path.substr(start, end - start);
    if (!component.empty() && component != ".") key.append("/").append(component);
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = quillmark::fuzz::as_text(data, size);
  const AssetPathKey key(path);
  if (!path.starts_with("\\\\")) {
    check(AssetPathKey(key.str()) == key, "a key keys differently", key.str());
  }
  if (!has_prefix(path)) check(key.str() == expected_key(path), "wrong key", key.str());
  return 0;
}
