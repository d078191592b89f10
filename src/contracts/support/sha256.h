#pragma once
// SHA-256 in lower-case hexadecimal.

#include <string>
#include <string_view>

namespace quillmark::contracts {

// All 64 hexadecimal digits of the digest of `bytes`.
std::string sha256_hex(std::string_view bytes);

}  // namespace quillmark::contracts
