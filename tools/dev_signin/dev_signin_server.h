#pragma once
// A real OAuth 2.0 authorization server for one test user, on loopback over HTTPS:
//   GET  /authorize     authorization code with PKCE (S256 only); the one user is signed
//                       in at once and the browser is sent back with `code` and `state`
//   POST /oauth/token   grant types authorization_code (PKCE checked) and refresh_token
//                       (each refresh issues a new refresh token and retires the old one;
//                       refresh tokens are kept in the state folder across restarts)
//   GET  /userinfo      the user's profile for a Bearer access token
// Only redirect addresses on localhost or 127.0.0.1 over http are accepted.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "dev_signin/certificates.h"

namespace dev_signin {

inline constexpr int kDefaultPort = 8443;
inline constexpr const char* kDefaultClientId = "quillmark-dev-client";

struct DevUser {
  std::string sub = "dev|quillmark-test-user";
  std::string name = "Dev User";
  std::string email = "dev.user@quillmark.test";
  std::string picture;  // none by default
};

struct Options {
  int port = kDefaultPort;  // 0: a free port the system picks
  std::string client_id = kDefaultClientId;
  // Certificates and the issued refresh tokens; kept from one start to the next.
  std::filesystem::path state_dir;
  DevUser user;
  std::chrono::seconds access_token_lifetime{86400};
  std::chrono::seconds code_lifetime{300};
};

class Server {
 public:
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Makes or reuses the certificates, reads the refresh tokens an earlier start issued,
  // binds 127.0.0.1 and serves on a thread of its own.
  bool start(std::string& error);
  void stop();

  int port() const;
  // What the program's sign-in settings take as the domain: "localhost:<port>".
  std::string domain() const;
  const CertificatePaths& certificates() const;
  const Options& options() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dev_signin
