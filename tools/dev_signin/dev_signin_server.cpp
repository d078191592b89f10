#include "dev_signin/dev_signin_server.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <sodium.h>

#include <cstring>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "common/digest/sha256.h"
#include "common/files/atomic_file.h"
#include "common/http/http_client.h"
#include "common/http/url.h"
#include "dev_signin/refresh_tokens.h"

namespace dev_signin {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;
using Params = std::vector<std::pair<std::string, std::string>>;

// The ENCODED_LEN macro counts the terminating NUL, so the string is cut back to the text
// afterwards: 32 bytes need a 44-byte buffer and give 43 characters.
std::string base64url(const unsigned char* bytes, std::size_t length) {
  std::string out(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, length,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The default of 32 bytes gives 256 random bits, written as 43 characters that need no escaping in
// a URL or header.
std::string random_token(std::size_t bytes = 32) {
  std::vector<unsigned char> raw(bytes);
  RAND_bytes(raw.data(), static_cast<int>(raw.size()));
  return base64url(raw.data(), raw.size());
}

std::string s256(const std::string& verifier) {
  const auto digest = quillmark::digest::sha256(verifier);
  return base64url(digest.data(), digest.size());
}

// Empty text passes, so the caller has to check the length as well.
bool is_base64url(const std::string& text) {
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// RFC 7636: 43 to 128 unreserved characters.
bool is_valid_verifier(const std::string& verifier) {
  if (verifier.size() < 43 || verifier.size() > 128) return false;
  for (char c : verifier) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '~';
    if (!ok) return false;
  }
  return true;
}

// A loopback redirect over plain http, as native apps use (RFC 8252).
bool is_loopback_redirect(const std::string& redirect_uri) {
  // The host must equal one of the two names exactly, and https is refused too. Port and path are
  // not restricted here, since a native app usually listens on whatever port it was given.
  auto url = quillmark::http::parse_url(redirect_uri);
  if (!url || url->scheme != "http") return false;
  return url->host == "localhost" || url->host == "127.0.0.1";
}

// One value per name; a name sent twice is refused, as RFC 6749 asks.
std::optional<Params> unique_params(Params params, std::string& repeated) {
  std::map<std::string, int> seen;
  for (const auto& [name, value] : params) {
    // The count starts at 0 for a new name, so the second occurrence reaches 2 and stops the scan.
    // The name goes back through `repeated` for the error message.
    if (++seen[name] > 1) {
      repeated = name;
      return std::nullopt;
    }
  }
  return params;
}

// nullopt means the name was not sent, while a parameter sent without a value gives an empty
// string; callers that treat both alike use value_or("").
std::optional<std::string> param(const Params& params, const std::string& name) {
  for (const auto& [key, value] : params) {
    if (key == name) return value;
  }
  return std::nullopt;
}

void json_reply(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_header("Pragma", "no-cache");
  response.set_content(body.dump(), "application/json");
}

void oauth_error(httplib::Response& response, int status, const std::string& error,
                 const std::string& description) {
  json_reply(response, status, Json{{"error", error}, {"error_description", description}});
}

// error_page echoes parameter names, so markup characters must show as plain text: "a<b" becomes
// "a&lt;b". Working one character at a time keeps the added '&' from being escaped again.
std::string html_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void error_page(httplib::Response& response, const std::string& message) {
  response.status = 400;
  response.set_content(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign-in error"
      "</title></head><body><h1>Sign-in error</h1><p>" +
          html_escape(message) + "</p></body></html>",
      "text/html; charset=utf-8");
}

// A redirect address may already have a query: "/cb" continues with "?code=...", but "/cb?x=1"
// continues with "&code=...".
std::string with_query(const std::string& address, const Params& params) {
  const char joiner = address.find('?') == std::string::npos ? '?' : '&';
  return address + joiner + quillmark::http::form_encode(params);
}

// A readable but unsigned ID token: this service is for development only.
std::string id_token_for(const DevUser& user, const std::string& audience, int port) {
  const std::string header = R"({"alg":"none","typ":"JWT"})";
  // The iat and exp claims are read by other programs, so they need wall-clock seconds since 1970;
  // the lifetimes kept in State use the steady clock instead.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const Json claims{{"iss", "https://localhost:" + std::to_string(port) + "/"},
                    {"sub", user.sub},
                    {"aud", audience},
                    {"iat", now},
                    {"exp", now + 3600},
                    {"name", user.name},
                    {"email", user.email}};
  const std::string payload = claims.dump();
  // A JWT has three parts separated by dots. The signature part is empty here, which is why the
  // text ends in a dot.
  return base64url(reinterpret_cast<const unsigned char*>(header.data()), header.size()) + "." +
         base64url(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) + ".";
}

}  // namespace

// Lives on the heap behind Server's unique_ptr, so the handlers can hold its plain address. start
// fills options, certificates, port and the file path before the listening thread exists, and the
// handlers only read them.
struct Server::State {
  Options options;
  CertificatePaths certificates;
  std::unique_ptr<httplib::SSLServer> http;
  std::thread thread;
  int port = 0;

  // What the token request must match later: the same redirect_uri, and a verifier whose digest
  // equals `challenge`. `scope` is carried over to the tokens.
  struct Grant {
    std::string redirect_uri;
    std::string challenge;
    std::string scope;
    Clock::time_point expires;
  };
  struct AccessToken {
    Clock::time_point expires;
  };
  // Guards codes, access_tokens and refresh_tokens, because the HTTP library can run handlers on
  // several threads at once. It is not recursive: issue_tokens locks it itself, so callers must
  // have released it.
  std::mutex mutex;
  std::map<std::string, Grant> codes;  // unused authorization codes
  std::map<std::string, AccessToken> access_tokens;
  // By the token's digest; the file beside the certificates holds the same, so the
  // refresh tokens outlive a restart. Access tokens and codes are short-lived and do not.
  RefreshGrants refresh_tokens;
  std::filesystem::path refresh_token_file;

  void authorize(const httplib::Request& request, httplib::Response& response);
  void token(const httplib::Request& request, httplib::Response& response);
  void userinfo(const httplib::Request& request, httplib::Response& response);
  // `spent`: the digest of the refresh token this answer retires, if any.
  void issue_tokens(httplib::Response& response, const std::string& scope,
                    const std::optional<std::string>& spent = std::nullopt);
};

// Checks run in a fixed order: first the client and the redirect address, with errors shown on a
// page, then the rest, with errors sent to the redirect address. Reversing this would send the
// browser to an address not yet checked.
void Server::State::authorize(const httplib::Request& request, httplib::Response& response) {
  std::string repeated;
  // The query as the server already decoded it ("+" a blank, %XX a byte).
  auto params = unique_params(Params(request.params.begin(), request.params.end()), repeated);
  if (!params) return error_page(response, "The parameter " + repeated + " was sent twice.");
  const auto client_id = param(*params, "client_id");
  const auto redirect_uri = param(*params, "redirect_uri");
  // Until the client and its redirect address are known good, errors stay on this page.
  if (!client_id || *client_id != options.client_id) {
    return error_page(response, "Unknown client_id.");
  }
  if (!redirect_uri || !is_loopback_redirect(*redirect_uri)) {
    return error_page(response, "The redirect_uri must be an http address on localhost.");
  }

  const auto state = param(*params, "state");
  // May be called only after redirect_uri has been checked, since it dereferences and redirects to
  // it. `state` is returned unchanged, and only if it was sent, so that the client can match the
  // answer to its request.
  auto fail = [&](const std::string& error, const std::string& description) {
    Params back = {{"error", error}, {"error_description", description}};
    if (state) back.emplace_back("state", *state);
    response.set_redirect(with_query(*redirect_uri, back), 302);
  };
  if (param(*params, "response_type").value_or("") != "code") {
    return fail("unsupported_response_type", "Only response_type=code is supported.");
  }
  const auto challenge = param(*params, "code_challenge");
  if (param(*params, "code_challenge_method").value_or("") != "S256") {
    return fail("invalid_request", "code_challenge_method must be S256.");
  }
  // A SHA-256 digest is 256 bits; at 6 bits per character that takes 43 characters without
  // padding.
  if (!challenge || challenge->size() != 43 || !is_base64url(*challenge)) {
    return fail("invalid_request", "code_challenge must be a base64url SHA-256 digest.");
  }

  const std::string code = random_token();
  {
    std::lock_guard lock(mutex);
    // The default scope "openid" leads to no refresh token, because issue_tokens adds one only
    // when the scope contains offline_access.
    codes[code] = {*redirect_uri, *challenge, param(*params, "scope").value_or("openid"),
                   Clock::now() + options.code_lifetime};
  }
  Params back = {{"code", code}};
  if (state) back.emplace_back("state", *state);
  response.set_redirect(with_query(*redirect_uri, back), 302);
}

// Works on a copy of the refresh grants and replaces the shared map only once the file has been
// written, so a failed write leaves the old token usable. The lock is held from the copy to the
// swap; otherwise two requests could overwrite each other's changes.
void Server::State::issue_tokens(httplib::Response& response, const std::string& scope,
                                 const std::optional<std::string>& spent) {
  const std::string access = random_token();
  Json body{{"access_token", access},
            {"id_token", id_token_for(options.user, options.client_id, port)}};
  {
    std::lock_guard lock(mutex);
    RefreshGrants kept = refresh_tokens;
    // A refresh token is spent once: of two requests with the same one, only the first wins.
    if (spent && kept.erase(*spent) == 0) {
      return oauth_error(response, 403, "invalid_grant", "Unknown or invalid refresh token.");
    }
    // Only the digest is kept, so the token itself exists nowhere but in this reply. The scope is
    // stored with it and gives the next refresh the same rights.
    if (scope.find("offline_access") != std::string::npos) {
      const std::string refresh = random_token();
      kept[s256(refresh)] = {options.client_id, scope};
      body["refresh_token"] = refresh;
    }
    // A code exchange without offline_access changes nothing in the map, so the file is not
    // written.
    if (kept != refresh_tokens) {
      // Nothing is issued or retired that the file would not hold after a restart.
      if (auto written = write_refresh_grants(refresh_token_file, kept); !written) {
        return oauth_error(response, 500, "server_error",
                           "Cannot keep the refresh tokens: " + written.error().chain());
      }
      refresh_tokens = std::move(kept);
    }
    // Reached only when the refresh grants are settled, so an error reply leaves no access token
    // behind.
    access_tokens[access] = {Clock::now() + options.access_token_lifetime};
  }
  body["expires_in"] = options.access_token_lifetime.count();
  body["token_type"] = "Bearer";
  body["scope"] = scope;
  json_reply(response, 200, body);
}

// Checks common to both grant types come first: body format, repeated names, then the client. Each
// branch then proves its own grant and ends in issue_tokens; other grant types fall through to the
// last line.
void Server::State::token(const httplib::Request& request, httplib::Response& response) {
  // rfind with position 0 is a prefix test, so a value with "; charset=utf-8" appended also
  // passes.
  if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
    return oauth_error(response, 400, "invalid_request",
                       "The body must be application/x-www-form-urlencoded.");
  }
  std::string repeated;
  auto params = unique_params(quillmark::http::form_decode(request.body), repeated);
  if (!params) {
    return oauth_error(response, 400, "invalid_request", "Parameter " + repeated + " repeated.");
  }
  if (param(*params, "client_id").value_or("") != options.client_id) {
    return oauth_error(response, 401, "invalid_client", "Unknown client.");
  }
  const std::string grant_type = param(*params, "grant_type").value_or("");

  if (grant_type == "authorization_code") {
    const auto code = param(*params, "code");
    const auto verifier = param(*params, "code_verifier");
    if (!code || !verifier) {
      return oauth_error(response, 400, "invalid_request", "code and code_verifier are required.");
    }
    // The grant is copied out and its code erased under one lock, so two simultaneous requests
    // cannot both redeem it. The checks below then run without the lock, and a wrong verifier or
    // redirect_uri still uses up the code.
    std::optional<Grant> grant;
    {
      std::lock_guard lock(mutex);
      // A code is good for one attempt, successful or not.
      if (auto found = codes.find(*code); found != codes.end()) {
        grant = found->second;
        codes.erase(found);
      }
    }
    if (!grant || grant->expires < Clock::now()) {
      return oauth_error(response, 403, "invalid_grant", "Invalid authorization code");
    }
    if (param(*params, "redirect_uri").value_or("") != grant->redirect_uri) {
      return oauth_error(response, 403, "invalid_grant", "redirect_uri does not match.");
    }
    // The format check comes first, so a verifier of 42 characters is refused even if its digest
    // would match.
    if (!is_valid_verifier(*verifier) || s256(*verifier) != grant->challenge) {
      return oauth_error(response, 403, "invalid_grant", "Failed to verify code verifier");
    }
    return issue_tokens(response, grant->scope);
  }

  if (grant_type == "refresh_token") {
    const auto refresh = param(*params, "refresh_token");
    const std::string digest = refresh ? s256(*refresh) : std::string();
    std::optional<std::string> scope;
    {
      // This lookup only fetches the scope. The lock is released before issue_tokens takes it
      // again, so another request may spend the token in between; the erase there settles which
      // one wins.
      std::lock_guard lock(mutex);
      const auto found = refresh_tokens.find(digest);
      // Honoured only for the client it was issued to.
      if (refresh && found != refresh_tokens.end() &&
          found->second.client_id == options.client_id) {
        scope = found->second.scope;
      }
    }
    if (!scope)
      return oauth_error(response, 403, "invalid_grant", "Unknown or invalid refresh token.");
    return issue_tokens(response, *scope, digest);  // rotation: the old one is spent
  }

  oauth_error(response, 400, "unsupported_grant_type", "Unsupported grant type: " + grant_type);
}

// The token is compared exactly as sent after "Bearer ". Unknown and expired tokens get the same
// 401 answer, with the WWW-Authenticate header that bearer clients expect.
void Server::State::userinfo(const httplib::Request& request, httplib::Response& response) {
  const std::string authorization = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  bool valid = false;
  if (authorization.rfind(prefix, 0) == 0) {
    // Held until `valid` is computed, because `found` points into the shared map.
    std::lock_guard lock(mutex);
    auto found = access_tokens.find(authorization.substr(prefix.size()));
    valid = found != access_tokens.end() && found->second.expires > Clock::now();
  }
  if (!valid) {
    response.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
    return oauth_error(response, 401, "invalid_token", "The access token is not valid.");
  }
  const DevUser& user = options.user;
  Json body{{"sub", user.sub},
            {"name", user.name},
            {"email", user.email},
            {"email_verified", true},
            {"emailVerified", true}};
  // A user without a picture gets no such field, rather than an empty address.
  if (!user.picture.empty()) body["picture"] = user.picture;
  json_reply(response, 200, body);
}

// Only stores the options; files, the port and the thread wait for start.
Server::Server(Options options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
}

// Destroying a std::thread that is still joinable ends the process, so the listening thread must
// be joined before State goes away.
Server::~Server() { stop(); }

bool Server::start(std::string& error) {
  state_->certificates = ensure_certificates(state_->options.state_dir, error);
  if (state_->certificates.ca_certificate.empty()) return false;
  state_->refresh_token_file = state_->options.state_dir / kRefreshTokenFile;
  // What a write of the file killed in an earlier run left beside it.
  quillmark::files::remove_stale_temp_files(state_->options.state_dir);
  auto grants = read_refresh_grants(state_->refresh_token_file);
  if (!grants) {
    error = "cannot read the refresh tokens: " + grants.error().chain();
    return false;
  }
  state_->refresh_tokens = std::move(grants).value();
  state_->http = std::make_unique<httplib::SSLServer>(
      state_->certificates.server_certificate.c_str(), state_->certificates.server_key.c_str());
  auto& http = *state_->http;
  if (!http.is_valid()) {
    error = "cannot load the server certificate";
    return false;
  }
  State* state = state_.get();
  http.Get("/authorize", [state](const auto& req, auto& res) { state->authorize(req, res); });
  http.Post("/oauth/token", [state](const auto& req, auto& res) { state->token(req, res); });
  http.Get("/userinfo", [state](const auto& req, auto& res) { state->userinfo(req, res); });
  http.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("Quillmark development sign-in service\n", "text/plain");
  });

  // Address reuse only: with the library's default SO_REUSEPORT a second service could
  // bind the same port and take half of the connections.
  http.set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  if (state_->options.port == 0) {
    state_->port = http.bind_to_any_port("127.0.0.1");
  } else if (http.bind_to_port("127.0.0.1", state_->options.port)) {
    state_->port = state_->options.port;
  }
  if (state_->port <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(state_->options.port);
    return false;
  }
  state_->thread = std::thread([state] { state->http->listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// Does nothing before start or on a second call, since `http` is null then. The listening loop
// must end and its thread be joined before reset, because that thread is still using the server
// object.
void Server::stop() {
  if (!state_->http) return;
  state_->http->stop();
  // When start failed after creating the server, there is no thread to join.
  if (state_->thread.joinable()) state_->thread.join();
  state_->http.reset();
}

int Server::port() const { return state_->port; }
// Uses the port actually bound, so it is meaningful only after start has succeeded.
std::string Server::domain() const { return "localhost:" + std::to_string(state_->port); }
const CertificatePaths& Server::certificates() const { return state_->certificates; }
const Options& Server::options() const { return state_->options; }

}  // namespace dev_signin
