#pragma once
// Standard base64 with padding, through libsodium.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::secrets {

std::string base64_encode(std::span<const unsigned char> bytes);
// No value for text that is not strict base64.
std::optional<std::vector<unsigned char>> base64_decode(std::string_view text);

}  // namespace quillmark::secrets
