/*
 * Turns version text into its parts and back, and maps a title bar name to its style. The parser
 * works from the right: it cuts off the build part, then the pre-release, and what is left must be
 * three numbers. Each failure quotes the whole input rather than the piece that failed.
 */
#include <strings.h>

#include "shell/context/context.h"

namespace quillmark::shell {
namespace {

// At most 19 digits are taken because the largest such number, 9999999999999999999, still fits in
// 64 bits, so the sum below cannot overflow. "0" passes, "01" does not.
Result<std::uint64_t> parse_number(std::string_view part, std::string_view whole) {
  auto bad = [&] { return Error("invalid semantic version: " + std::string(whole)); };
  if (part.empty() || part.size() > 19 || (part.size() > 1 && part[0] == '0')) return bad();
  std::uint64_t value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return bad();
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// An empty part is refused wherever it stands: "a..b" fails at the second part, "a." at the empty
// rest after the dot.
bool valid_identifiers(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  while (true) {
    auto dot = text.find('.', start);
    auto part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    if (part.empty()) return false;
    for (char c : part) {
      bool ok =
          (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
      if (!ok) return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::string SemanticVersion::text() const {
  std::string out =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) out += "-" + pre_release;
  if (!build_metadata.empty()) out += "+" + build_metadata;
  return out;
}

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  std::string_view rest = text;
  // The plus sign goes first since build text may hold hyphens: "1.0.0+a-b" has no pre-release.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    version.build_metadata = std::string(rest.substr(plus + 1));
    if (!valid_identifiers(version.build_metadata)) {
      return Error("invalid semantic version: " + std::string(text));
    }
    rest = rest.substr(0, plus);
  }
  // Cutting at the first hyphen keeps later ones: "1.0.0-rc-1" gives "rc-1".
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(rest.substr(dash + 1));
    if (!valid_identifiers(version.pre_release)) {
      return Error("invalid semantic version: " + std::string(text));
    }
    rest = rest.substr(0, dash);
  }
  auto first = rest.find('.');
  auto second = first == std::string_view::npos ? first : rest.find('.', first + 1);
  if (second == std::string_view::npos)
    return Error("invalid semantic version: " + std::string(text));
  QM_TRY_ASSIGN(version.major, parse_number(rest.substr(0, first), text));
  QM_TRY_ASSIGN(version.minor, parse_number(rest.substr(first + 1, second - first - 1), text));
  QM_TRY_ASSIGN(version.patch, parse_number(rest.substr(second + 1), text));
  return version;
}

TitleBarStyle parse_title_bar_style(std::string_view text) {
  std::string value(text);
  if (strcasecmp(value.c_str(), "transparent") == 0) return TitleBarStyle::Transparent;
  if (strcasecmp(value.c_str(), "overlay") == 0) return TitleBarStyle::Overlay;
  return TitleBarStyle::Visible;
}

}  // namespace quillmark::shell
