/*
 * Drives the sign-in commands through the dispatcher table against a local sign-in service, with
 * FakeBrowser in the user's place. The fixture gives the login command an opener that hands the
 * address to a browser thread, so the callback arrives over a real loopback port while login waits
 * for it. Outcomes are judged from the command's answer, the raw text of the store file and the
 * unsealed values read through store_. The callback ports are fixed, so a process that holds one
 * disturbs these tests, and teardown probes that every one is free again.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "auth/auth_store.h"
#include "auth/login.h"
#include "auth/pkce.h"
#include "auth/support/command_call.h"
#include "auth/support/fake_browser.h"
#include "auth/support/function_opener.h"
#include "auth/support/sign_in_env.h"

namespace quillmark::testing {
namespace {

// Holds a loopback port the way another program would.
class PortBlocker {
 public:
  // Takes the port at construction and holds it until destruction. Failure is not raised but left
  // in bound(), which callers must check before they rely on the port being held.
  explicit PortBlocker(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // As the callback server binds: connections left in TIME_WAIT do not count as taken.
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Listening is part of holding the port: on Linux, sockets with SO_REUSEADDR can share a port
    // as long as none of them listens. The && keeps listen from running after a failed bind.
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
             ::listen(fd_, 1) == 0;
  }
  ~PortBlocker() { ::close(fd_); }
  bool bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// Probes by taking the port for a moment. The temporary is destroyed before the function returns,
// so the probe itself leaves nothing held.
bool port_is_free(std::uint16_t port) { return PortBlocker(port).bound(); }

class LoginTest : public SignInTest {
 protected:
  void SetUp() override {
    // The base goes first because the browser needs the CA certificate of the service it starts.
    SignInTest::SetUp();
    browser_ = std::make_unique<FakeBrowser>(service_->certificates().ca_certificate);
    opener_ = std::make_shared<FunctionOpener>();
    // rewrite_ is read when the address is opened, so a test can set it any time before login. The
    // browser copies it for its visit, and later changes leave a running visit alone.
    opener_->open = [this](const std::string& url) { return browser_->open(url, rewrite_); };
  }
  // Joining first ends any visit still talking to the service or a callback server. Only then are
  // the ports probed and the service stopped. This is also where a callback server left running by
  // any of the tests shows up.
  void TearDown() override {
    browser_->join();
    for (std::uint16_t port : auth::kCallbackPorts) EXPECT_TRUE(port_is_free(port)) << port;
    SignInTest::TearDown();
  }

  Answer login(nlohmann::json config) {
    return call("login", {{"config", std::move(config)}}, services());
  }
  Answer login() { return login(config()); }
  // Built afresh for each login, so changes to callback_timeout_ or opener_ count only when made
  // before the call.
  auth::AuthServices services() const { return sign_in_services(opener_, callback_timeout_); }

  std::shared_ptr<FunctionOpener> opener_;
  std::chrono::milliseconds callback_timeout_ = auth::kCallbackTimeout;
  std::unique_ptr<FakeBrowser> browser_;
  FakeBrowser::Rewrite rewrite_;
};

TEST_F(LoginTest, SignInEndToEndKeepsOnlySealedSecretsInTheStore) {
  // login: verifier and state stored, the state removed after the check.
  Answer code = login();
  ASSERT_TRUE(code.ok) << code.text << " / " << browser_->failure;
  // The reply is one JSON string, the code and the redirect address joined by "|", which
  // exchange_code_for_tokens later takes back unchanged as codeAndRedirect.
  const std::string code_and_redirect = code.json().get<std::string>();
  EXPECT_EQ(code.text, "\"" + code_and_redirect + "\"");
  EXPECT_TRUE(std::regex_match(code_and_redirect,
                               std::regex(R"([A-Za-z0-9_-]+\|http://localhost:8000/callback)")))
      << code_and_redirect;
  // No join is needed here: the browser stores the page before it makes the script's request,
  // which carries the code to the callback server.
  EXPECT_NE(browser_->page.find("Authentication Successful!"), std::string::npos);
  nlohmann::json file = store_json();
  ASSERT_TRUE(file.is_object()) << store_text();
  // One entry means the state is gone and only the verifier is left for the exchange.
  EXPECT_EQ(file.size(), 1u) << store_text();
  ASSERT_TRUE(file.contains("pkce_verifier"));
  const std::string verifier = stored(auth::kPkceVerifierKey);
  // 128 is the longest verifier PKCE allows; the shortest is 43.
  EXPECT_EQ(verifier.size(), 128u);
  // The value must be readable through the store yet absent from the file's text, where a sealed
  // form with its prefix stands instead.
  EXPECT_EQ(store_text().find(verifier), std::string::npos);
  EXPECT_EQ(file["pkce_verifier"].get<std::string>().rfind(secrets::kSealedPrefix, 0), 0u);

  // exchange: the verifier is spent, the refresh token kept sealed.
  Answer tokens = call("exchange_code_for_tokens",
                       {{"config", config()}, {"codeAndRedirect", code_and_redirect}});
  ASSERT_TRUE(tokens.ok) << tokens.text;
  const nlohmann::json reply = tokens.json();
  // Compared as text because nlohmann::json sorts an object's members, so the parsed reply would
  // hide their order.
  EXPECT_EQ(tokens.text.rfind("{\"accessToken\":", 0), 0u) << tokens.text;
  EXPECT_EQ(reply["tokenType"], "Bearer");
  EXPECT_EQ(reply["expiresIn"], 86400);
  EXPECT_EQ(reply["scope"], "openid profile email offline_access");
  ASSERT_TRUE(reply["refreshToken"].is_string());
  const std::string refresh = reply["refreshToken"];
  file = store_json();
  // Still one entry, but a different one: the exchange removed the verifier and added the refresh
  // token.
  EXPECT_EQ(file.size(), 1u) << store_text();
  EXPECT_TRUE(file.contains("refresh_token"));
  EXPECT_EQ(store_text().find(refresh), std::string::npos);
  EXPECT_EQ(stored(auth::kRefreshTokenKey), refresh);
  EXPECT_EQ(store_text().find(reply["accessToken"].get<std::string>()), std::string::npos);

  // user info with the new access token.
  Answer user = call("get_user_info",
                     {{"accessToken", reply["accessToken"]}, {"domain", service_->domain()}});
  ASSERT_TRUE(user.ok) << user.text;
  EXPECT_EQ(
      user.text,
      R"({"sub":"dev|quillmark-test-user","name":"Dev User","email":"dev.user@quillmark.test",)"
      R"("emailVerified":true,"picture":null})");

  // refresh: a new refresh token replaces the old one, which the service no longer takes.
  Answer refreshed = call("refresh_access_token", {{"config", config()}});
  ASSERT_TRUE(refreshed.ok) << refreshed.text;
  const std::string new_refresh = refreshed.json()["refreshToken"];
  EXPECT_NE(new_refresh, refresh);
  EXPECT_EQ(stored(auth::kRefreshTokenKey), new_refresh);
  EXPECT_EQ(store_text().find(new_refresh), std::string::npos);
  // Puts the spent token back into the store so that the next refresh sends it, proving that the
  // service itself refuses it.
  ASSERT_TRUE(store_.set_value_and_save(auth::kRefreshTokenKey, refresh).ok());
  Answer stale = call("refresh_access_token", {{"config", config()}});
  EXPECT_FALSE(stale.ok);
  EXPECT_EQ(stale.text.rfind("Token refresh failed: {\"error\":\"invalid_grant\"", 0), 0u)
      << stale.text;

  // logout: nothing left.
  Answer out = call("logout", nlohmann::json::object());
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.text, "null");
  // Logout leaves an empty object in the file rather than removing the file.
  EXPECT_EQ(store_text(), "{}");
  Answer after = call("refresh_access_token", {{"config", config()}});
  EXPECT_EQ(after.text, "Refresh token not found");
}

TEST_F(LoginTest, AuthorizeAddressHasItsMembersInOrderAndEncoded) {
  // With the first two ports held, login has to fall through to the third, so both the reply and
  // the redirect_uri must name 8002.
  PortBlocker first(8000), second(8001);
  ASSERT_TRUE(first.bound() && second.bound());
  nlohmann::json with_audience = config();
  // Holds characters that need encoding: ":" becomes %3A, "/" becomes %2F and the space becomes
  // "+".
  with_audience["audience"] = "https://api.quillmark.test/v1 beta";
  Answer code = login(with_audience);
  ASSERT_TRUE(code.ok) << code.text << " / " << browser_->failure;
  EXPECT_TRUE(code.json().get<std::string>().ends_with("|http://localhost:8002/callback"));

  ASSERT_EQ(opener_->opened.size(), 1u);
  const std::string& address = opener_->opened[0];
  std::smatch parts;
  // regex_match must cover the whole address, so an extra, missing or reordered member fails. The
  // challenge is 43 characters because the 32 bytes of a SHA-256 digest take that many in unpadded
  // base64url.
  ASSERT_TRUE(
      std::regex_match(address, parts,
                       std::regex("https://" + service_->domain() +
                                  "/authorize\\?response_type=code&client_id=quillmark-dev-client"
                                  "&redirect_uri=http%3A%2F%2Flocalhost%3A8002%2Fcallback"
                                  "&scope=openid\\+profile\\+email\\+offline_access"
                                  "&code_challenge=([A-Za-z0-9_-]{43})&code_challenge_method=S256"
                                  "&state=([A-Za-z0-9]{32})"
                                  "&audience=https%3A%2F%2Fapi.quillmark.test%2Fv1\\+beta")))
      << address;
  // Ties the address to the store: the challenge sent must come from the very verifier that the
  // exchange will read later.
  EXPECT_EQ(parts[1].str(), auth::code_challenge(stored(auth::kPkceVerifierKey)));
}

TEST_F(LoginTest, CallbackIsCheckedForCodeAndState) {
  struct Case {
    std::string name;
    std::function<std::string(const std::string& state)> query;
    std::string reply;  // with "<port>" for the redirect address, or the error text
    // Also stands for the expected outcome: the state is removed only when the callback is
    // accepted, so a kept state means a failed login.
    bool state_kept;
  };
  const Case cases[] = {
      {"code and state", [](auto& s) { return "code=abc&state=" + s; },
       "abc|http://localhost:8000/callback", false},
      {"code twice: the first", [](auto& s) { return "code=one&code=two&state=" + s; },
       "one|http://localhost:8000/callback", false},
      {"no state", [](auto&) { return std::string("code=abc"); },
       "State parameter mismatch - possible CSRF attack", true},
      {"other state", [](auto&) { return std::string("code=abc&state=forged"); },
       "State parameter mismatch - possible CSRF attack", true},
      {"refused: no code", [](auto& s) { return "error=access_denied&state=" + s; },
       "Authorization code not found", true},
  };
  for (const auto& c : cases) {
    rewrite_ = [&](const std::string& redirect) {
      const std::string state = stored(auth::kOauthStateKey);
      return redirect.substr(0, redirect.find('?')) + "?" + c.query(state);
    };
    Answer answer = login();
    // Ends this visit before the next one starts, since visits share the browser's page, redirect
    // and failure fields.
    browser_->join();
    EXPECT_EQ(answer.ok, c.state_kept == false) << c.name << ": " << answer.text;
    EXPECT_EQ(answer.ok ? answer.json().get<std::string>() : answer.text, c.reply) << c.name;
    EXPECT_EQ(store_json().contains("oauth_state"), c.state_kept) << c.name;
    // The verifier survives in every case, accepted or not, as only the exchange spends it.
    EXPECT_TRUE(store_json().contains("pkce_verifier")) << c.name;
  }
}

TEST_F(LoginTest, NoFreeCallbackPortFailsWithTheSystemsError) {
  PortBlocker a(8000), b(8001), c(8002);
  ASSERT_TRUE(a.bound() && b.bound() && c.bound());
  Answer answer = login();
  EXPECT_FALSE(answer.ok);
  // 98 is Linux's number for EADDRINUSE, so this text holds on that platform only.
  EXPECT_EQ(answer.text, "Failed to start OAuth server: Address already in use (os error 98)");
  EXPECT_TRUE(opener_->opened.empty());
  // Verifier and state are written before the server is started, and this failure does not take
  // them back.
  EXPECT_TRUE(store_json().contains("pkce_verifier"));
  EXPECT_TRUE(store_json().contains("oauth_state"));
}

TEST_F(LoginTest, NoCallbackTimesOutAndFreesThePort) {
  // Shortens the wait for the test. The freed port is checked in TearDown, which probes all
  // callback ports.
  callback_timeout_ = std::chrono::milliseconds(600);
  opener_->open = [](const std::string&) { return ok_status(); };  // never calls back
  Answer answer = login();
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "OAuth timeout - no response received");
  EXPECT_TRUE(store_json().contains("oauth_state"));
}

TEST_F(LoginTest, EarlyFailuresStopTheCallbackServer) {
  struct Case {
    std::string name;
    std::string domain;
    // Null stands for an opener that reports success without visiting anything.
    std::function<Status(const std::string&)> opener;
    std::string error;
  };
  const Case cases[] = {
      {"domain that makes no address", "bad domain", nullptr,
       "Failed to parse Auth0 domain: invalid domain character"},
      {"address outside the open scope", "-tenant.test", nullptr,
       "Failed to open browser: URL not allowed to be opened"},
      {"browser that cannot start", "tenant.test",
       [](const std::string&) -> Status { return Error("no default browser"); },
       "Failed to open browser: no default browser"},
  };
  for (const auto& c : cases) {
    opener_->open = c.opener ? c.opener : [](const std::string&) { return ok_status(); };
    nlohmann::json settings = config();
    settings["domain"] = c.domain;
    Answer answer = login(settings);
    EXPECT_FALSE(answer.ok) << c.name;
    EXPECT_EQ(answer.text, c.error) << c.name;
    // Probed within the loop because a server left by one case would push the next login on to
    // 8001, where the case could still pass.
    EXPECT_TRUE(port_is_free(8000)) << c.name;
  }
}

// The two cases fail at different depths: one has no config at all, the other a config that lacks
// a field.
TEST_F(LoginTest, ConfigArgumentIsRequired) {
  const std::pair<nlohmann::json, std::string> cases[] = {
      {nlohmann::json::object(),
       "invalid args `config` for command `login`: command login missing required key config"},
      {{{"config", {{"domain", "x"}}}},
       "invalid args `config` for command `login`: missing field `clientId`"},
  };
  for (const auto& [args, error] : cases) {
    // Uses call directly, as the login helper would wrap the arguments in a config member.
    Answer answer = call("login", args, services());
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, error);
  }
}

}  // namespace
}  // namespace quillmark::testing
