/*
 * Decodes minisign key and signature files and checks a package against them. Both parsers peel
 * two layers of base64: the outer one holds the whole text file, the inner one a line of binary
 * fields that are copied by offset after an exact size check. They judge form only; verify then
 * compares the key ids, checks the package's signature and last the global signature. Until verify
 * succeeds, a parsed Signature and its trusted comment prove nothing.
 */
#include "shell/plugins/updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "common/secrets/base64.h"

namespace quillmark::shell::updater::minisign {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

bool init_sodium() {
  // sodium_init returns 0 the first time, 1 when the library was already set up and -1 on failure,
  // so both non-negative results count as ready. The static keeps the first outcome for later
  // calls.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::string> decode_base64(std::string_view text) {
  auto bytes = secrets::base64_decode(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The file's lines without their line ends; one final line end is allowed.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into `text`, which must outlive them. "a\r\nb\n" gives "a" and "b", while
  // "a\n\n" gives "a" and an empty line, which the callers' line counts then refuse.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string key_id_text(const KeyId& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // minisign stores the id little-endian and prints it as a number.
  for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
    // High half of the byte first: 0x3F becomes "3F". With 0x3F as the first stored byte and 0xA1
    // as the last, the text starts with "A1" and ends with "3F".
    out += kHex[*byte >> 4];
    out += kHex[*byte & 0x0F];
  }
  return out;
}

Result<PublicKey> parse_public_key(std::string_view base64_file) {
  const auto file = decode_base64(base64_file);
  if (!file) return Error("the public key is not valid base64");
  const auto lines = lines_of(*file);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) {
    return Error("the public key is not a minisign public key file");
  }
  const auto raw = decode_base64(lines[1]);
  // 42 bytes: algorithm at 0, key id at 2, key at 10. The exact size keeps the copies below within
  // bounds.
  if (!raw || raw->size() != 2 + 8 + 32) return Error("the public key line is malformed");
  if (raw->compare(0, 2, "Ed") != 0) return Error("the public key uses an unknown algorithm");
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, key.key_id.size());
  std::memcpy(key.key.data(), raw->data() + 10, key.key.size());
  return key;
}

Result<Signature> parse_signature(std::string_view base64_file) {
  const auto file = decode_base64(base64_file);
  if (!file) return Error("the signature is not valid base64");
  const auto lines = lines_of(*file);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) ||
      !lines[2].starts_with(kTrustedPrefix)) {
    return Error("the signature is not a minisign signature file");
  }
  const auto raw = decode_base64(lines[1]);
  // 74 bytes, laid out like the key line but with a 64-byte signature from offset 10.
  if (!raw || raw->size() != 2 + 8 + 64) return Error("the signature line is malformed");
  Signature signature;
  // The two marks differ only in the case of the second letter, so the comparison must stay
  // case-sensitive.
  if (raw->compare(0, 2, "Ed") == 0) {
    signature.algorithm = Algorithm::Legacy;
  } else if (raw->compare(0, 2, "ED") == 0) {
    signature.algorithm = Algorithm::Prehashed;
  } else {
    return Error("the signature uses an unknown algorithm");
  }
  std::memcpy(signature.key_id.data(), raw->data() + 2, signature.key_id.size());
  std::memcpy(signature.signature.data(), raw->data() + 10, signature.signature.size());
  // Kept exactly as it follows the prefix, because verify feeds these bytes to the global check;
  // trimming spaces here would make it fail.
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  // This line holds the bare 64 signature bytes, with no algorithm or key id in front.
  const auto global = decode_base64(lines[3]);
  if (!global || global->size() != signature.global_signature.size()) {
    return Error("the global signature line is malformed");
  }
  std::memcpy(signature.global_signature.data(), global->data(), global->size());
  return signature;
}

Status verify(const PublicKey& key, const Signature& signature, std::string_view data) {
  if (!init_sodium()) return Error("the signature library could not be initialised");
  // Neither signature covers the key id. The comparison serves to name the two keys in the error;
  // the proof comes from the checks below.
  if (key.key_id != signature.key_id) {
    return Error("the signature was made with key " + key_id_text(signature.key_id) +
                 ", not with the configured key " + key_id_text(key.key_id));
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  int verified = -1;
  if (signature.algorithm == Algorithm::Prehashed) {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    // Hashed without a key, at the full 64 bytes. The signature was made over this digest, so
    // another length would not verify.
    crypto_generichash(digest.data(), digest.size(), bytes, data.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                           key.key.data());
  } else {
    verified =
        crypto_sign_verify_detached(signature.signature.data(), bytes, data.size(), key.key.data());
  }
  if (verified != 0) return Error("the package's signature does not verify");

  // The trusted comment is only trusted once the global signature covers it.
  std::string signed_comment(signature.signature.begin(), signature.signature.end());
  // The signed message is the 64 raw signature bytes followed directly by the comment text,
  // without its prefix or line end. This ties the comment to this very signature.
  signed_comment += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                  signed_comment.size(), key.key.data()) != 0) {
    return Error("the signature's trusted comment does not verify");
  }
  return ok_status();
}

}  // namespace quillmark::shell::updater::minisign
