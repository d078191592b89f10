#pragma once
// The lookup key of an embedded file. Keys follow Windows path rules, whatever the host:
// "/" and "\" both separate, "." components drop, ".." stays as "../" (never resolved),
// empty components vanish, a relative path is placed under the root, and there is no
// trailing "/" except for the root key "/" itself. Keys compare byte for byte.

#include <string>
#include <string_view>

namespace quillmark::shell::assets {

class AssetPathKey {
 public:
  explicit AssetPathKey(std::string_view path);

  const std::string& str() const { return key_; }
  bool operator==(const AssetPathKey&) const = default;

 private:
  std::string key_;
};

}  // namespace quillmark::shell::assets
