#include "shell/permissions/url_scope.h"

#include <array>
#include <cctype>

#include "shell/permissions/gate.h"

namespace quillmark::shell::permissions {
namespace {

bool matches_any(const std::vector<Json>& values, std::string_view url) {
  for (const auto& value : values) {
    auto member = value.find("url");
    if (member != value.end() && member->is_string() &&
        label_matches(member->get<std::string>(), url)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool is_well_formed_url(std::string_view url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  auto colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  auto scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  for (unsigned char c : scheme) {
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  auto rest = url.substr(colon + 1);
  std::string lower_scheme;
  for (unsigned char c : scheme) lower_scheme += static_cast<char>(std::tolower(c));
  if (lower_scheme == "http" || lower_scheme == "https") {
    if (!rest.starts_with("//")) return false;
    auto authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    auto at = authority.rfind('@');
    auto host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') return false;
  }
  return true;
}

bool url_in_scopes(const std::vector<const Scope*>& scopes, std::string_view url) {
  if (!is_well_formed_url(url)) return false;
  bool allowed = false;
  for (const auto* scope : scopes) {
    if (matches_any(scope->deny, url)) return false;
    allowed = allowed || matches_any(scope->allow, url);
  }
  return allowed;
}

bool matches_open_pattern(std::string_view url) {
  // ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ in one pass over a few characters: \w+ may
  // stop after its first character, so a word character after the prefix and then any
  // character but a line break is a match, and nothing else is.
  const auto is_word = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  static constexpr std::array<std::string_view, 4> kPrefixes{"mailto:", "tel:", "http://",
                                                             "https://"};
  for (std::string_view prefix : kPrefixes) {
    if (!url.starts_with(prefix) || url.size() < prefix.size() + 2) continue;
    const char after = url[prefix.size() + 1];
    if (is_word(url[prefix.size()]) && after != '\n' && after != '\r') return true;
  }
  return false;
}

bool shell_open_allowed(std::string_view url) {
  return is_well_formed_url(url) && matches_open_pattern(url);
}

}  // namespace quillmark::shell::permissions
