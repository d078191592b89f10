#pragma once
// UTF-8 well-formedness, as JSON text requires it: no overlong forms, no surrogates,
// nothing above U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark::json {

// The length of the well-formed multi-byte sequence starting at `at`, or 0 when the bytes
// there are not one (an ASCII byte is not a multi-byte sequence either).
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

bool is_valid_utf8(std::string_view text);

// `text` with every byte that does not belong to a well-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);

}  // namespace quillmark::json
