#pragma once
// Semantic versions (major.minor.patch, optional pre-release and build parts), parsed
// strictly and ordered by semantic-version precedence, where the build part never counts.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace quillmark::shell::updater {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
  std::vector<std::string> build;

  // "1.2.3", "1.2.3-rc.1", "1.2.3-rc.1+build.5".
  std::string to_string() const;
};

Result<SemanticVersion> parse_semantic_version(std::string_view text);

// Precedence order; versions differing only in their build part compare equal.
std::strong_ordering compare_precedence(const SemanticVersion& left, const SemanticVersion& right);

}  // namespace quillmark::shell::updater
