// The URL scopes of the opener and of the shell's open operation. An accepted URL is one
// well-formed address: no white space or control character, and the scheme of the pattern
// that let it through; the opener refuses what a deny pattern matches. The open pattern
// answers as the regular expression it once was, on addresses short enough for that.

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shell/permissions/url_scope.h"

namespace {

using namespace quillmark::shell::permissions;
using quillmark::fuzz::check;

bool free_of_space_and_controls(std::string_view url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool is_word(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// After one of the shell operation's prefixes: a word character and at least one more.
bool shell_open_shape(std::string_view url) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
    if (url.starts_with(prefix) && url.size() >= prefix.size() + 2 && is_word(url[prefix.size()])) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto url = quillmark::fuzz::as_text(data, size);
  static const Scope scope{
      {{{"url", "https://*"}}, {{"url", "mailto:*"}}},
      {{{"url", "https://denied.example/*"}}},
  };
  static const std::vector<const Scope*> scopes{&scope};

  if (url_in_scopes(scopes, url)) {
    check(is_well_formed_url(url), "accepted but not well formed");
    check(free_of_space_and_controls(url), "accepted with white space or a control");
    check(url.starts_with("https://") || url.starts_with("mailto:"), "accepted another scheme");
    check(!url.starts_with("https://denied.example/"), "accepted a denied address");
  }
  if (shell_open_allowed(url)) {
    check(free_of_space_and_controls(url), "opened with white space or a control");
    check(shell_open_shape(url), "opened an address outside the shell's scope");
  }
  if (url.size() <= 256) {
    static const std::regex expression(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
    check(matches_open_pattern(url) == std::regex_search(std::string(url), expression),
          "the open pattern answers otherwise than its regular expression");
  }
  if (is_well_formed_url(url)) {
    check(free_of_space_and_controls(url), "well formed with white space or a control");
    const auto colon = url.find(':');
    check(colon != 0 && colon != std::string_view::npos, "well formed without a scheme");
  }
  return 0;
}
