#include "shell/assets/asset_path_key.h"

#include <cctype>

namespace quillmark::shell::assets {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A drive ("C:") or share ("\\server\share") prefix at the start of the path; its length
// or 0. The prefix is kept as written.
std::size_t prefix_length(std::string_view path) {
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    return 2;
  }
  if (path.size() > 2 && path[0] == '\\' && path[1] == '\\' && !is_separator(path[2])) {
    std::size_t server_end = path.find('\\', 2);
    if (server_end == std::string_view::npos || server_end + 1 >= path.size()) return 0;
    std::size_t share_end = path.find('\\', server_end + 1);
    if (share_end == server_end + 1) return 0;
    return share_end == std::string_view::npos ? path.size() : share_end;
  }
  return 0;
}

}  // namespace

AssetPathKey::AssetPathKey(std::string_view path) {
  const std::size_t prefix = prefix_length(path);
  key_.reserve(path.size() + 2);
  key_.append(path.substr(0, prefix));
  std::string_view rest = path.substr(prefix);
  // A path with a prefix keeps its own root (or none); any other path is rooted.
  if (prefix == 0 || (!rest.empty() && is_separator(rest.front()))) key_ += '/';

  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    std::string_view component = rest.substr(start, end - start);
    if (component == "..") {
      key_ += "../";
    } else if (!component.empty() && component != ".") {
      key_.append(component);
      key_ += '/';
    }
    start = end + 1;
  }
  // Only the separator after the last component goes; a bare prefix ends in its own text.
  if (key_.size() > 1 && key_.back() == '/') key_.pop_back();
}

}  // namespace quillmark::shell::assets
