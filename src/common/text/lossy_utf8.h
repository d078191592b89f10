#pragma once
// Reads bytes as UTF-8 text, replacing every maximal ill-formed subsequence with U+FFFD
// (the Unicode "substitution of maximal subparts" practice).

#include <string>
#include <string_view>

namespace quillmark::text {

std::string lossy_utf8(std::string_view bytes);

}  // namespace quillmark::text
