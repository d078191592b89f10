// The development sign-in service keeps its refresh tokens across a restart: a session
// signed in before it is restored after it, as against a real tenant.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "auth/auth_store.h"
#include "auth/support/command_call.h"
#include "auth/support/sign_in_env.h"
#include "common/http/http_client.h"
#include "common/http/url.h"
#include "dev_signin/refresh_tokens.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;

// A valid verifier and its S256 challenge (the example of RFC 7636).
constexpr const char* kVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
constexpr const char* kChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";
// Sent with both the authorize request and the code's exchange, which must name the same address.
// Nothing listens there; the code is read from the Location header.
constexpr const char* kRedirect = "http://localhost:8000/callback";

// Status 0 with a null body means that no HTTP answer was had, or that sign_in stopped before the
// exchange.
struct TokenAnswer {
  int status = 0;
  nlohmann::json body;
};

// Talks to the service directly over HTTPS for most checks, and swaps service_ for a new server on
// the same state folder to play a restart.
class ServiceRestartTest : public SignInTest {
 protected:
  fs::path token_file() const {
    return service_->options().state_dir / dev_signin::kRefreshTokenFile;
  }

  // Ends the service and starts it again on the same folder, as a new run does.
  void restart(dev_signin::Options options) {
    // The old server is stopped before its successor starts on the same folder. The options are
    // held by value, so they outlive the server they were copied from. CURL_CA_BUNDLE is not set
    // again, so the program's HTTP client goes on using the CA path from SetUp.
    service_->stop();
    service_ = std::make_unique<dev_signin::Server>(std::move(options));
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(service_->start(error)) << error;
  }
  void restart() { restart(service_->options()); }

  // Made anew for each request, so it picks up the port and CA of whichever server is current
  // after a restart.
  std::unique_ptr<httplib::SSLClient> client() const {
    auto client = std::make_unique<httplib::SSLClient>("localhost", service_->port());
    client->set_ca_cert_path(service_->certificates().ca_certificate.c_str());
    client->enable_server_certificate_verification(true);
    return client;
  }

  // Adds the default client id to every form, so a request for another client has to be posted by
  // hand.
  TokenAnswer token(http::FormPairs form) const {
    form.emplace_back("client_id", dev_signin::kDefaultClientId);
    auto answer = client()->Post("/oauth/token", http::form_encode(form),
                                 "application/x-www-form-urlencoded");
    if (!answer) return {};
    // Parsing without exceptions turns a body that is not JSON into a discarded value, and the
    // status can still be checked.
    return {answer->status, nlohmann::json::parse(answer->body, nullptr, false)};
  }

  // What the browser and the program's exchange do: the answer to the code's exchange.
  TokenAnswer sign_in() const {
    const http::FormPairs query = {{"response_type", "code"},
                                   {"client_id", dev_signin::kDefaultClientId},
                                   {"redirect_uri", kRedirect},
                                   {"scope", "openid profile email offline_access"},
                                   {"state", "s"},
                                   {"code_challenge", kChallenge},
                                   {"code_challenge_method", "S256"}};
    // httplib does not follow redirects by default, so the 302 and its Location header can be read
    // here.
    auto authorized = client()->Get("/authorize?" + http::form_encode(query));
    if (!authorized || authorized->status != 302) return {};
    auto back = http::parse_url(authorized->get_header_value("Location"));
    if (!back) return {};
    std::string code;
    for (const auto& [name, value] : http::form_decode(back->query)) {
      if (name == "code") code = value;
    }
    // The verifier matches the challenge sent above; the service can check the pair without the
    // program's own PKCE code taking part.
    return token({{"grant_type", "authorization_code"},
                  {"code", code},
                  {"redirect_uri", kRedirect},
                  {"code_verifier", kVerifier}});
  }
  std::string signed_in_refresh_token() const {
    TokenAnswer answer = sign_in();
    EXPECT_EQ(answer.status, 200) << answer.body;
    // An object without the member gives an empty string, but value() throws when the body is not
    // an object.
    return answer.body.value("refresh_token", "");
  }

  TokenAnswer refresh(const std::string& refresh_token) const {
    return token({{"grant_type", "refresh_token"}, {"refresh_token", refresh_token}});
  }
};

TEST_F(ServiceRestartTest, TheProgramRestoresItsSessionAfterARestartOfTheService) {
  // Plants the token where the program's refresh looks for it, in place of a login and exchange.
  ASSERT_TRUE(store_.set_value_and_save(auth::kRefreshTokenKey, signed_in_refresh_token()).ok());
  // Each refresh spends the stored token and stores its successor. The second round therefore
  // passes only if the program kept the new token and the service wrote it to its file.
  for (int start = 1; start <= 2; ++start) {  // the second restart needs the rotated token
    restart();
    Answer tokens = call("refresh_access_token", {{"config", config()}});
    ASSERT_TRUE(tokens.ok) << "start " << start << ": " << tokens.text;
    Answer user = call("get_user_info", {{"accessToken", tokens.json()["accessToken"]},
                                         {"domain", service_->domain()}});
    ASSERT_TRUE(user.ok) << user.text;
    EXPECT_EQ(user.json()["sub"], "dev|quillmark-test-user");
  }
}

TEST_F(ServiceRestartTest, ASpentRefreshTokenStaysSpentAfterARestart) {
  const std::string first = signed_in_refresh_token();
  TokenAnswer rotated = refresh(first);
  ASSERT_EQ(rotated.status, 200) << rotated.body;
  const std::string second = rotated.body["refresh_token"];
  restart();

  TokenAnswer spent = refresh(first);
  EXPECT_EQ(spent.status, 403);
  EXPECT_EQ(spent.body["error"], "invalid_grant");
  // Works although the spent token was just tried, so that attempt did not revoke its successor.
  EXPECT_EQ(refresh(second).status, 200);
  EXPECT_EQ(refresh(second).status, 403) << "spent by the refresh before";
}

TEST_F(ServiceRestartTest, TheFileHoldsNoTokenAndOnlyItsOwnerMayReadIt) {
  const std::string refresh_token = signed_in_refresh_token();
  ASSERT_FALSE(refresh_token.empty());
  EXPECT_EQ(fs::status(token_file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  const std::string text = TempHome::read(token_file());
  EXPECT_EQ(text.find(refresh_token), std::string::npos) << text;
  EXPECT_EQ(dev_signin::read_refresh_grants(token_file())->size(), 1u);
}

TEST_F(ServiceRestartTest, ATokenIsHonouredOnlyForTheClientItWasIssuedTo) {
  const std::string refresh_token = signed_in_refresh_token();
  // Copies the options with the state folder, so the grant is still on file and only the client id
  // differs.
  dev_signin::Options other = service_->options();
  other.client_id = "another-client";
  restart(other);
  auto answer = client()->Post("/oauth/token",
                               http::form_encode({{"grant_type", "refresh_token"},
                                                  {"client_id", "another-client"},
                                                  {"refresh_token", refresh_token}}),
                               "application/x-www-form-urlencoded");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 403) << answer->body;
}

TEST_F(ServiceRestartTest, AFileThatDoesNotReadStartsEmptyAndTheNextSignInReplacesIt) {
  const std::string earlier = signed_in_refresh_token();
  const std::string digest_of_earlier =
      dev_signin::read_refresh_grants(token_file())->begin()->first;
  const std::string unreadable[] = {
      "not json",
      R"({"refresh_tokens": {"a": 1}})",
      R"({"refresh_tokens": [{"sha256": ")" + digest_of_earlier + R"(", "scope": 5}]})",
  };
  for (const std::string& text : unreadable) {
    SCOPED_TRACE(text);
    TempHome::write(token_file(), text);
    restart();
    EXPECT_EQ(refresh(earlier).status, 403);
    EXPECT_FALSE(signed_in_refresh_token().empty());
    EXPECT_EQ(dev_signin::read_refresh_grants(token_file())->size(), 1u);
  }
}

TEST_F(ServiceRestartTest, ATokenThatCannotBeKeptIsNotIssued) {
  const std::string earlier = signed_in_refresh_token();
  // The file cannot be replaced while a folder stands in its place.
  fs::remove(token_file());
  fs::create_directory(token_file());

  TokenAnswer signed_in = sign_in();
  // The whole exchange fails, rather than handing out a token that a restart would forget.
  EXPECT_EQ(signed_in.status, 500);
  EXPECT_EQ(signed_in.body["error"], "server_error");
  EXPECT_FALSE(signed_in.body.contains("refresh_token"));
  // A 500 and not a 403: the old token is still known, but its replacement cannot be kept.
  EXPECT_EQ(refresh(earlier).status, 500) << "nor is the old one spent";
  // Removes the empty folder so that writing works again. The original file is gone too, so the
  // 200 below rests on the grant the running service still holds in memory.
  fs::remove(token_file());
  EXPECT_EQ(refresh(earlier).status, 200);
}

TEST_F(ServiceRestartTest, AFolderInTheFilesPlaceStopsTheStartSayingSo) {
  service_->stop();
  fs::remove(token_file());
  fs::create_directory(token_file());
  dev_signin::Server service(service_->options());
  std::string error;
  EXPECT_FALSE(service.start(error));
  EXPECT_EQ(error, "cannot read the refresh tokens: " + token_file().string() + " is not a file");
  fs::remove(token_file());
  restart();
}

}  // namespace
}  // namespace quillmark::testing
