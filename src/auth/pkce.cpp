#include "auth/pkce.h"

#include <sodium.h>

#include "common/digest/sha256.h"

namespace quillmark::auth {
namespace {

constexpr std::string_view kLettersAndDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kUnreserved =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

// Each character drawn uniformly and independently.
std::string random_text(std::size_t length, std::string_view alphabet) {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  std::string out(length, '\0');
  for (char& c : out) {
    // A plain remainder would favour some characters, as 62 and 66 do not divide a 32-bit range
    // evenly. The alphabet must not be empty.
    c = alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))];
  }
  return out;
}

}  // namespace

std::string make_code_verifier() { return random_text(128, kUnreserved); }

std::string make_state() { return random_text(32, kLettersAndDigits); }

std::string code_challenge(std::string_view verifier) {
  const digest::Sha256 digest = digest::sha256(verifier);
  char encoded[sodium_base64_ENCODED_LEN(std::tuple_size_v<digest::Sha256>,
                                         sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(encoded, sizeof encoded, digest.data(), digest.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::string out(encoded);
  return out;
}

}  // namespace quillmark::auth
