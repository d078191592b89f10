// The compiled-in minisign public key's reader: an accepted key written out again as a
// standard ".pub" file reads back the same.

#include <cstring>

#include "common/secrets/base64.h"
#include "fuzz/fuzz_support.h"
#include "shell/plugins/updater/minisign.h"

namespace {

using namespace quillmark::shell::updater::minisign;
using quillmark::fuzz::check;
using quillmark::secrets::base64_encode;

// Lets text go to an encoder that takes unsigned bytes; the view is only read during the call.
std::string base64_of(std::string_view bytes) {
  return base64_encode({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// Base64 is applied twice: first to the tag, key id and key joined in that order, then to the
// whole two-line file around it.
std::string key_file(const PublicKey& key) {
  std::string raw = "Ed";
  raw.append(reinterpret_cast<const char*>(key.key_id.data()), key.key_id.size());
  raw.append(reinterpret_cast<const char*>(key.key.data()), key.key.size());
  return base64_of("untrusted comment: minisign public key " + key_id_text(key.key_id) + "\n" +
                   base64_of(raw) + "\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto key = parse_public_key(quillmark::fuzz::as_text(data, size));
  // Most random input is refused and ends here; the property concerns accepted keys.
  if (!key) return 0;
  auto again = parse_public_key(key_file(*key));
  // Must come before the comparison, which reads through the result.
  check(static_cast<bool>(again), "the key's own file is refused");
  check(again->key_id == key->key_id && again->key == key->key, "the key reads back differently");
  return 0;
}
