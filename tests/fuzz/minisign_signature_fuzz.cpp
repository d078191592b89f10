// The reader of an update's minisign signature: an accepted signature written out again as
// a standard ".minisig" file reads back the same, and it never verifies under a key that
// did not make it, even one that claims its key id.

#include <sodium.h>

#include "common/secrets/base64.h"
#include "fuzz/fuzz_support.h"
#include "shell/plugins/updater/minisign.h"

namespace {

using namespace quillmark::shell::updater::minisign;
using quillmark::fuzz::check;
using quillmark::secrets::base64_encode;

template <class Bytes>
std::string base64_of(const Bytes& bytes) {
  return base64_encode({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// Written with CRLF line ends: the reader takes one CR off each line, so a trusted comment
// that itself ends in CR comes back whole (with LF ends it would lose that CR).
std::string signature_file(const Signature& s) {
  std::string raw = s.algorithm == Algorithm::Legacy ? "Ed" : "ED";
  raw.append(reinterpret_cast<const char*>(s.key_id.data()), s.key_id.size());
  raw.append(reinterpret_cast<const char*>(s.signature.data()), s.signature.size());
  return base64_of("untrusted comment: signature from minisign secret key\r\n" + base64_of(raw) +
                   "\r\ntrusted comment: " + s.trusted_comment + "\r\n" +
                   base64_of(s.global_signature) + "\r\n");
}

// A key of our own, made once from a fixed seed: it signed none of the inputs.
PublicKey stranger_key() {
  if (sodium_init() < 0) std::abort();
  unsigned char seed[crypto_sign_SEEDBYTES] = {7};
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  PublicKey key;
  crypto_sign_seed_keypair(key.key.data(), secret, seed);
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto signature = parse_signature(quillmark::fuzz::as_text(data, size));
  if (!signature) return 0;
  auto again = parse_signature(signature_file(*signature));
  check(static_cast<bool>(again), "the signature's own file is refused");
  check(again->algorithm == signature->algorithm && again->key_id == signature->key_id &&
            again->signature == signature->signature &&
            again->trusted_comment == signature->trusted_comment &&
            again->global_signature == signature->global_signature,
        "the signature reads back differently");

  static const PublicKey stranger = stranger_key();
  PublicKey claimed = stranger;
  claimed.key_id = signature->key_id;
  check(!verify(claimed, *signature, "the update package"), "verifies under a stranger's key");
  return 0;
}
