#pragma once
// The development CA and the server certificate it issues for localhost and 127.0.0.1,
// kept in one folder and reused while they are valid.

#include <filesystem>
#include <string>

namespace dev_signin {

struct CertificatePaths {
  std::filesystem::path ca_certificate;      // ca.pem: what CURL_CA_BUNDLE names
  std::filesystem::path server_certificate;  // server.pem
  std::filesystem::path server_key;          // server.key (mode 0600)
};

// Makes the CA and the server certificate in `dir` unless both are already there. On
// failure, `error` says why and the result's paths are empty.
CertificatePaths ensure_certificates(const std::filesystem::path& dir, std::string& error);

}  // namespace dev_signin
