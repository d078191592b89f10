/*
 * Creates a throwaway P-256 CA and a localhost server certificate signed by it, and saves them as
 * PEM files. ensure_certificates returns at once when all three files exist; otherwise it makes
 * both keys, then the CA, then the server certificate, which needs the CA's name and key. OpenSSL
 * objects are held in unique_ptrs, so early returns free them. Failures come back as empty paths
 * plus a message.
 */
#include "dev_signin/certificates.h"

#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace dev_signin {
namespace {

namespace fs = std::filesystem;

// One deleter serves all four types through overloads. unique_ptr calls it only for non-null
// pointers, so a failed fopen never reaches fclose.
struct Free {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* cert) const { X509_free(cert); }
  void operator()(X509_EXTENSION* ext) const { X509_EXTENSION_free(ext); }
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

// ERR_get_error removes and returns the oldest queued error, so this should run straight after the
// failing step.
std::string openssl_error(const std::string& what) {
  char buffer[256] = {0};
  ERR_error_string_n(ERR_get_error(), buffer, sizeof buffer);
  return what + ": " + buffer;
}

Key make_key() { return Key(EVP_EC_gen("P-256")); }

// The context lets values such as "hash" be worked out from the subject certificate. X509_add_ext
// stores a copy, so `ext` is still freed here; -1 appends it at the end.
bool add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// A certificate for `key` named `common_name`, signed by `issuer_key` (itself when the
// issuer is null), valid from now for `days`.
Cert make_certificate(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                      bool is_ca, long days) {
  Cert cert(X509_new());
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // With the top bit clear the serial number fits in 16 bytes; a set bit would need an extra
  // leading zero byte to stay positive in DER.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Validity begins an hour in the past, so a clock running slightly behind still accepts a new
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
  // The key has to be set before the subject key identifier is added below, because "hash" is
  // computed from it.
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Quillmark development"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  // For a self-signed certificate the signer is the certificate itself, so its subject must be
  // complete before it is copied as the issuer name.
  X509* signer = issuer != nullptr ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  bool ok = true;
  // pathlen:0 lets the CA issue end certificates but no further CAs. The server certificate lists
  // both the name and the IP address because clients check the host they dialled against the
  // subject alternative names.
  if (is_ca) {
    ok = ok &&
         add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    ok = ok && add_extension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    ok = ok && add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    ok = ok && add_extension(cert.get(), signer, NID_key_usage,
                             "critical,digitalSignature,keyEncipherment");
    ok = ok && add_extension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    ok =
        ok && add_extension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  }
  ok = ok && add_extension(cert.get(), signer, NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers all fields and extensions. X509_sign returns
  // the signature's size, hence the test for more than 0.
  ok = ok && X509_sign(cert.get(), issuer_key, EVP_sha256()) > 0;
  if (!ok) cert.reset();
  return cert;
}

bool write_pem(const fs::path& path, X509* cert) {
  std::unique_ptr<std::FILE, Free> file(std::fopen(path.c_str(), "wb"));
  return file && PEM_write_X509(file.get(), cert) == 1;
}

bool write_key(const fs::path& path, EVP_PKEY* key) {
  // Mask 077 turns fopen's default mode 0666 into 0600 for a new file. The mask belongs to the
  // whole process, so it is put back as soon as the file is open.
  const mode_t previous = ::umask(077);
  std::unique_ptr<std::FILE, Free> file(std::fopen(path.c_str(), "wb"));
  ::umask(previous);
  return file && PEM_write_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
}

}  // namespace

CertificatePaths ensure_certificates(const fs::path& dir, std::string& error) {
  CertificatePaths paths{dir / "ca.pem", dir / "server.pem", dir / "server.key"};
  // One missing file causes all three to be made again: without the CA's key, a new server
  // certificate could not be signed by the old CA.
  if (fs::exists(paths.ca_certificate) && fs::exists(paths.server_certificate) &&
      fs::exists(paths.server_key)) {
    return paths;
  }
  std::error_code io;
  fs::create_directories(dir, io);
  if (io) {
    error = "cannot create " + dir.string() + ": " + io.message();
    return {};
  }
  Key ca_key = make_key();
  Key server_key = make_key();
  if (!ca_key || !server_key) {
    error = openssl_error("cannot make keys");
    return {};
  }
  Cert ca = make_certificate(ca_key.get(), "Quillmark Dev Sign-in CA", nullptr, ca_key.get(),
                             /*is_ca=*/true, 825);
  // Without a CA this stays null, so the single check below covers both failures.
  Cert server = ca ? make_certificate(server_key.get(), "localhost", ca.get(), ca_key.get(),
                                      /*is_ca=*/false, 825)
                   : nullptr;
  if (!ca || !server) {
    error = openssl_error("cannot make certificates");
    return {};
  }
  // The CA's key is not kept: a new CA is made whenever the folder is emptied.
  if (!write_pem(paths.ca_certificate, ca.get()) ||
      !write_pem(paths.server_certificate, server.get()) ||
      !write_key(paths.server_key, server_key.get())) {
    error = "cannot write the certificates into " + dir.string();
    return {};
  }
  return paths;
}

}  // namespace dev_signin
