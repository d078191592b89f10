/*
 * Converts between bytes and base64 text with libsodium, sizing each buffer for the largest result
 * and then trimming it.
 */
#include "common/secrets/base64.h"

#include <sodium.h>

namespace quillmark::secrets {
namespace {
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
}

std::string base64_encode(std::span<const unsigned char> bytes) {
  std::string text(sodium_base64_encoded_len(bytes.size(), kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kVariant);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

std::optional<std::vector<unsigned char>> base64_decode(std::string_view text) {
  // An upper bound: 44 characters reserve 44 / 4 * 3 + 3 = 36 bytes, enough for a 32-byte key.
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at a stray character without failing, so `end` must also
  // have reached the end of the text.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, kVariant) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace quillmark::secrets
