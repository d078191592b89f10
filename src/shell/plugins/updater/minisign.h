#pragma once
// Verification of minisign signatures with libsodium.
//
// A public key is given as the base64 of the two-line ".pub" file ("untrusted comment:"
// line, then the base64 of "Ed", the 8-byte key id and the Ed25519 key). A signature is
// the base64 of the whole four-line ".minisig" file: untrusted comment, the base64 of the
// algorithm ("Ed" signs the data itself, "ED" its BLAKE2b-512 hash), key id and signature,
// the "trusted comment:" line, and the global signature over signature and trusted comment.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quillmark::shell::updater::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

enum class Algorithm { Legacy, Prehashed };

struct Signature {
  Algorithm algorithm = Algorithm::Prehashed;
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

Result<PublicKey> parse_public_key(std::string_view base64_file);
Result<Signature> parse_signature(std::string_view base64_file);

// Succeeds only when the key ids match and both the data signature and the global
// signature verify.
Status verify(const PublicKey& key, const Signature& signature, std::string_view data);

// The key id as minisign prints it: 16 upper-case hex digits, most significant byte first.
std::string key_id_text(const KeyId& id);

}  // namespace quillmark::shell::updater::minisign
