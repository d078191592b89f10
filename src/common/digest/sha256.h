#pragma once
// SHA-256, the one digest of the program and its tools (content hashes, file hashes, the
// PKCE challenge, the script hashes of the page's security policy).

#include <array>
#include <string>
#include <string_view>

namespace quillmark::digest {

using Sha256 = std::array<unsigned char, 32>;

Sha256 sha256(std::string_view bytes);

// All 64 digits, lower-case hexadecimal.
std::string sha256_hex(std::string_view bytes);

}  // namespace quillmark::digest
