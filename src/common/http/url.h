#pragma once
// Just enough URL handling for the sign-in flow: split an absolute http(s) address into
// its parts, and read its query as application/x-www-form-urlencoded pairs.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace quillmark::http {

struct Url {
  std::string scheme;      // lower case
  std::string host;        // lower case; brackets kept for an IPv6 literal
  std::uint16_t port = 0;  // 0: the scheme's default
  std::string path;        // "/" when the address has none
  std::string query;       // without "?"; empty when absent
  bool has_query = false;

  // The address written out again: scheme, host, port when given, path, query.
  std::string text() const;
};

// Parses an absolute address with an authority ("scheme://host[:port][/path][?query]").
// Errors: "relative URL without a base", "empty host", "invalid port number",
// "invalid domain character", "invalid scheme".
Result<Url> parse_url(std::string_view text);

// The pairs of an application/x-www-form-urlencoded text, in order: "+" is a blank,
// %XX is a byte, malformed UTF-8 becomes U+FFFD; empty pieces between "&" are skipped.
std::vector<std::pair<std::string, std::string>> form_decode(std::string_view text);

}  // namespace quillmark::http
