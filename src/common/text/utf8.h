#pragma once
// The program's one UTF-8 decoder: well-formed means what Unicode and JSON mean by it (no
// overlong forms, no surrogates, nothing above U+10FFFF).

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark::text {

// What stands at `at` (which must be inside `text`): a well-formed sequence of `length`
// bytes (1 for ASCII), or, when `well_formed` is false, the maximal ill-formed subpart of
// `length` bytes there.
struct Utf8Unit {
  std::size_t length;
  bool well_formed;
};
Utf8Unit utf8_unit_at(std::string_view text, std::size_t at);

bool is_valid_utf8(std::string_view text);

// Bytes read as UTF-8 text: each maximal ill-formed subpart becomes one U+FFFD (the Unicode
// "substitution of maximal subparts" practice).
std::string lossy_utf8(std::string_view bytes);

// `text` with every byte that does not belong to a well-formed sequence replaced by U+FFFD,
// as the JSON writer replaces them.
std::string to_valid_utf8(std::string_view text);

}  // namespace quillmark::text
