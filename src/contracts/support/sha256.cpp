/*
 * Hashes a byte string in one OpenSSL call and spells the digest as text.
 */
#include "contracts/support/sha256.h"

#include <openssl/evp.h>

#include "common/fatal.h"

namespace quillmark::contracts {

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    fatal("SHA-256 is not available");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first: byte 0x3c gives '3', then 'c', so 32 bytes give 64 digits.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

}  // namespace quillmark::contracts
