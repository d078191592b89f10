/*
 * Parses, prints and orders semantic versions. Parsing cuts the build part off first, then the
 * pre-release, and requires exactly three numbers in what is left; the helpers check the pieces
 * and quote the whole input in their errors. Comparison builds on what the parser guarantees,
 * above all that numeric pre-release identifiers have no leading zeros, so a version filled in by
 * hand must keep the same rules.
 */
#include "shell/plugins/updater/semver.h"

#include <algorithm>
#include <charconv>

namespace quillmark::shell::updater {
namespace {

bool is_digits(std::string_view text) {
  // The explicit test is needed because all_of is true for an empty text.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

Result<std::uint64_t> parse_core_number(std::string_view part, std::string_view whole) {
  // "0" passes, while "01", "+1" and an empty part fail.
  if (!is_digits(part) || (part.size() > 1 && part.front() == '0')) {
    return Error("invalid version `" + std::string(whole) + "`");
  }
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // from_chars reports a value beyond 64 bits as an error: 18446744073709551615 still fits, one
  // more doesn't.
  if (error != std::errc() || end != part.data() + part.size()) {
    return Error("invalid version `" + std::string(whole) + "`: number too large");
  }
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  // Empty pieces are kept, so there is one more part than separators: "1..2" gives "1", "" and
  // "2", and an empty text gives one empty part. The callers rely on this to refuse stray dots.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

Result<std::vector<std::string>> parse_identifiers(std::string_view text, bool numeric_rules,
                                                   std::string_view whole) {
  std::vector<std::string> identifiers;
  for (std::string_view identifier : split(text, '.')) {
    // Leading zeros are refused only in all-digit identifiers under `numeric_rules`: "1.2.3-007"
    // fails, while "1.2.3-0a" and "1.2.3+007" pass.
    const bool leading_zero = identifier.size() > 1 && identifier.front() == '0';
    if (!is_identifier(identifier) || (numeric_rules && is_digits(identifier) && leading_zero)) {
      return Error("invalid version `" + std::string(whole) + "`");
    }
    identifiers.emplace_back(identifier);
  }
  return identifiers;
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) {
    // Works because parsed identifiers are not empty; an empty first part would lose its dot.
    if (!out.empty()) out += '.';
    out += part;
  }
  return out;
}

// Numeric identifiers rank below alphanumeric ones and compare as numbers.
std::strong_ordering compare_identifier(const std::string& left, const std::string& right) {
  const bool left_numeric = is_digits(left);
  const bool right_numeric = is_digits(right);
  if (left_numeric && right_numeric) {
    // Without leading zeros the longer number is the larger one, so "10" ranks above "9", and at
    // equal length text order is number order. Nothing is converted, so long identifiers can't
    // overflow.
    if (left.size() != right.size()) return left.size() <=> right.size();
    return left <=> right;
  }
  if (left_numeric != right_numeric) {
    return left_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  // Byte order, so upper-case letters come before lower-case ones: "RC" ranks below "alpha".
  return left <=> right;
}

}  // namespace

std::string SemanticVersion::to_string() const {
  std::string out =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) out += "-" + join(pre_release);
  if (!build.empty()) out += "+" + join(build);
  return out;
}

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  std::string_view rest = text;
  // The build part goes first because it may contain dashes: in "1.2.3+a-b" the dash must not
  // start a pre-release.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    QM_TRY_ASSIGN(version.build, parse_identifiers(rest.substr(plus + 1), false, text));
    rest = rest.substr(0, plus);
  }
  // Only the first dash separates: "1.2.3-rc-1.2" has the identifiers "rc-1" and "2".
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    QM_TRY_ASSIGN(version.pre_release, parse_identifiers(rest.substr(dash + 1), true, text));
    rest = rest.substr(0, dash);
  }
  const auto core = split(rest, '.');
  if (core.size() != 3) return Error("invalid version `" + std::string(text) + "`");
  QM_TRY_ASSIGN(version.major, parse_core_number(core[0], text));
  QM_TRY_ASSIGN(version.minor, parse_core_number(core[1], text));
  QM_TRY_ASSIGN(version.patch, parse_core_number(core[2], text));
  return version;
}

std::strong_ordering compare_precedence(const SemanticVersion& left, const SemanticVersion& right) {
  if (auto order = left.major <=> right.major; order != 0) return order;
  if (auto order = left.minor <=> right.minor; order != 0) return order;
  if (auto order = left.patch <=> right.patch; order != 0) return order;
  // A release ranks above any of its pre-releases.
  if (left.pre_release.empty() || right.pre_release.empty()) {
    // Compares two booleans, where false ranks below true: for 1.0.0 against 1.0.0-rc.1 the left
    // side is true and so greater. Two releases come out equal.
    return left.pre_release.empty() <=> right.pre_release.empty();
  }
  const std::size_t shared = std::min(left.pre_release.size(), right.pre_release.size());
  for (std::size_t i = 0; i < shared; ++i) {
    // The first difference decides: for rc.2 against rc.10 the "rc" parts tie, then 2 ranks below
    // 10.
    if (auto order = compare_identifier(left.pre_release[i], right.pre_release[i]); order != 0) {
      return order;
    }
  }
  // With all shared identifiers equal, the longer list ranks higher: rc is below rc.1.
  return left.pre_release.size() <=> right.pre_release.size();
}

}  // namespace quillmark::shell::updater
