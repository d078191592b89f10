#pragma once
// URL scopes of the opener and of the shell's open operation. A URL is parsed as well as
// matched: it must be one well-formed absolute address with no white space or control
// characters, so "https://a.b\nfile:///x" cannot slip past a pattern.

#include <string_view>
#include <vector>

#include "shell/permissions/access_list.h"

namespace quillmark::shell::permissions {

// A well-formed absolute URL: a scheme, no white space or control characters, and a host
// for http and https.
bool is_well_formed_url(std::string_view url);

// The opener's check: a well-formed URL matching an allowed "url" value ("*" matches any
// run of characters) of the scopes and no denied one.
bool url_in_scopes(const std::vector<const Scope*>& scopes, std::string_view url);

// The shell's open pattern ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ as a regular expression
// search reads it (\w is [A-Za-z0-9_], "." any character but a line break), at a cost that
// does not grow with the address.
bool matches_open_pattern(std::string_view url);

// The shell's open operation: a well-formed URL matching the open pattern.
bool shell_open_allowed(std::string_view url);

}  // namespace quillmark::shell::permissions
