/*
 * Checks the token exchange, refresh, user info and logout commands by their reply text, by the
 * request body a server received and by what the auth store holds afterwards. A local HTTPS server
 * plays the sign-in service: the fixture starts it with the certificates of the SignInTest
 * environment and passes its host and port to the commands as the domain. A test scripts the reply
 * first and calls the command second, and the server repeats that reply until another replaces it.
 * The server's threads and the test share the reply and the recorded request under one mutex.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "auth/auth_store.h"
#include "auth/support/command_call.h"
#include "auth/support/sign_in_env.h"
#include "support/eventually.h"

namespace quillmark::testing {
namespace {

// An HTTPS sign-in service that answers its token and profile endpoints with whatever the
// test scripts, using the development service's certificate.
class ScriptedService {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };

  explicit ScriptedService(const dev_signin::CertificatePaths& certificates)
      : server_(certificates.server_certificate.c_str(), certificates.server_key.c_str()) {
    // The request is recorded before the reply goes out, so once a command has answered,
    // last_body() holds what that command sent.
    auto answer = [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      last_body_ = request.body;
      last_authorization_ = request.get_header_value("Authorization");
      response.status = reply_.status;
      response.set_content(reply_.body, "application/json");
    };
    server_.Post("/oauth/token", answer);
    server_.Get("/userinfo", answer);
    // The port is fixed before the thread starts and not changed later, which is why domain() can
    // read it without the mutex.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() acts on a running server, so a destructor reached before the accept loop began could
    // leave join() waiting.
    EXPECT_TRUE(eventually([this] { return server_.is_running(); })) << "scripted service";
  }
  ~ScriptedService() {
    // stop() makes listen_after_bind() return, which lets the join finish. The join has to come
    // before the members go: the mutex and the reply are destroyed ahead of server_, and the
    // handler uses both.
    server_.stop();
    thread_.join();
  }

  void answer_with(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }
  std::string domain() const { return "localhost:" + std::to_string(port_); }
  std::string last_body() {
    std::lock_guard lock(mutex_);
    return last_body_;
  }

 private:
  httplib::SSLServer server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  Reply reply_;
  std::string last_body_, last_authorization_;
};

class TokenTest : public SignInTest {
 protected:
  // The base class comes first because service_ supplies the certificates. TearDown goes the other
  // way round, stopping the scripted server before the environment it borrowed from.
  void SetUp() override {
    SignInTest::SetUp();
    scripted_ = std::make_unique<ScriptedService>(service_->certificates());
  }
  void TearDown() override {
    scripted_.reset();
    SignInTest::TearDown();
  }
  nlohmann::json scripted_config() const {
    return {{"domain", scripted_->domain()}, {"clientId", "client-1"}};
  }
  // One argument carries both the code and the redirect address, split at a single bar: the
  // default gives the code abc and the address after it.
  Answer exchange(const std::string& code_and_redirect = "abc|http://localhost:8000/callback") {
    return call("exchange_code_for_tokens",
                {{"config", scripted_config()}, {"codeAndRedirect", code_and_redirect}});
  }
  Answer refresh() { return call("refresh_access_token", {{"config", scripted_config()}}); }

  std::unique_ptr<ScriptedService> scripted_;
};

// Fills every optional member and adds one called extra, which must not turn up in the command's
// reply.
constexpr const char* kFullAnswer =
    R"({"access_token":"at-1","id_token":"id-1","refresh_token":"rt-new","expires_in":86400,)"
    R"("token_type":"Bearer","scope":"openid offline_access","extra":1})";

TEST_F(TokenTest, ExchangeSendsTheFormAndRepliesInCamelCase) {
  ASSERT_TRUE(store_.set_value_and_save(auth::kPkceVerifierKey, "verifier-123").ok());
  scripted_->answer_with({200, kFullAnswer});
  Answer answer = exchange("c+de|http://localhost:8001/callback");
  ASSERT_TRUE(answer.ok) << answer.text;
  EXPECT_EQ(answer.text,
            R"({"accessToken":"at-1","idToken":"id-1","refreshToken":"rt-new","expiresIn":86400,)"
            R"("tokenType":"Bearer","scope":"openid offline_access"})");
  // Values are percent-encoded for a form body, where a bare plus would be read as a space: c+de
  // is sent as c%2Bde, and the colons and slashes of the address as %3A and %2F.
  EXPECT_EQ(scripted_->last_body(),
            "grant_type=authorization_code&client_id=client-1&code=c%2Bde"
            "&redirect_uri=http%3A%2F%2Flocalhost%3A8001%2Fcallback&code_verifier=verifier-123");
  EXPECT_EQ(stored(auth::kRefreshTokenKey), "rt-new");
  EXPECT_FALSE(store_json().contains("pkce_verifier"));

  // The verifier went before the request: the same code cannot be exchanged twice.
  Answer again = exchange("c+de|http://localhost:8001/callback");
  EXPECT_EQ(again.text, "PKCE verifier not found");
}

TEST_F(TokenTest, ExchangeFailures) {
  struct Case {
    std::string name;
    ScriptedService::Reply reply;
    // A reply must begin with prefix and end with suffix, which leaves the JSON parser's own
    // wording between them free. An empty suffix fits any reply.
    std::string prefix, suffix;
  };
  const std::string refused = R"({"error":"invalid_grant","error_description":"Bad code"})";
  const Case cases[] = {
      {"refused", {403, refused}, "Token exchange failed: " + refused, ""},
      {"server error, empty body", {500, ""}, "Token exchange failed: ", ""},
      {"not JSON",
       {200, "<html>oops</html>"},
       "Failed to parse token response: ",
       ". Response was: <html>oops</html>"},
      {"no access token",
       {200, R"({"expires_in":1,"token_type":"Bearer"})"},
       "Failed to parse token response: missing field `access_token`",
       ""},
      {"no token type",
       {200, R"({"access_token":"a","expires_in":1})"},
       "Failed to parse token response: missing field `token_type`",
       ""},
      {"negative lifetime",
       {200, R"({"access_token":"a","expires_in":-1,"token_type":"B"})"},
       "Failed to parse token response: invalid value: integer `-1`",
       ""},
      {"fractional lifetime",
       {200, R"({"access_token":"a","expires_in":1.5,"token_type":"B"})"},
       "Failed to parse token response: invalid type: floating point `1.5`",
       ""},
      {"repeated member",
       {200, R"({"access_token":"a","access_token":"b","expires_in":1,"token_type":"B"})"},
       "Failed to parse token response: duplicate field `access_token`",
       ""},
  };
  for (const auto& c : cases) {
    // A failed exchange uses up the verifier too, as the check at the end of each round shows, so
    // every round has to store it again.
    ASSERT_TRUE(store_.set_value_and_save(auth::kPkceVerifierKey, "v").ok());
    scripted_->answer_with(c.reply);
    Answer answer = exchange();
    EXPECT_FALSE(answer.ok) << c.name;
    EXPECT_EQ(answer.text.rfind(c.prefix, 0), 0u) << c.name << ": " << answer.text;
    EXPECT_TRUE(answer.text.ends_with(c.suffix)) << c.name << ": " << answer.text;
    EXPECT_FALSE(store_json().contains("pkce_verifier")) << c.name;
    EXPECT_FALSE(store_json().contains("refresh_token")) << c.name;
  }
}

TEST_F(TokenTest, ExchangeRefusesBadInputBeforeAnyRequest) {
  ASSERT_TRUE(store_.set_value_and_save(auth::kPkceVerifierKey, "v").ok());
  for (const std::string text : {"abc", "a|b|c", ""}) {
    Answer answer = exchange(text);
    EXPECT_EQ(answer.text, "Invalid code and redirect format") << text;
    // The format check comes before the verifier is taken: after no bar, two bars or an empty text
    // the user can still finish the same sign-in.
    EXPECT_EQ(stored(auth::kPkceVerifierKey), "v") << text;
  }
  // The text a|b passes the format check and the verifier is still stored, so the command gets as
  // far as connecting. Nothing is expected to listen on port 1, and the failure has its own
  // prefix, distinct from a refusal by the server.
  Answer unreachable = call(
      "exchange_code_for_tokens",
      {{"config", {{"domain", "127.0.0.1:1"}, {"clientId", "c"}}}, {"codeAndRedirect", "a|b"}});
  EXPECT_EQ(unreachable.text.rfind("Token exchange request failed: ", 0), 0u) << unreachable.text;
  Answer missing = call("exchange_code_for_tokens", {{"config", scripted_config()}});
  EXPECT_EQ(missing.text,
            "invalid args `codeAndRedirect` for command `exchange_code_for_tokens`: command "
            "exchange_code_for_tokens missing required key codeAndRedirect");
}

TEST_F(TokenTest, RefreshKeepsTheOldTokenWhenNoNewOneComes) {
  // A refresh token typed into the file in the clear is read, and sealed on the next save.
  TempHome::write(home_.app_data() / std::string(auth::kAuthStoreFile),
                  R"({"refresh_token": "rt-clear"})");
  scripted_->answer_with({200, R"({"access_token":"a","expires_in":60,"token_type":"Bearer"})"});
  Answer answer = refresh();
  ASSERT_TRUE(answer.ok) << answer.text;
  // Optional members the service left out come back as null instead of being dropped.
  EXPECT_EQ(answer.text, R"({"accessToken":"a","idToken":null,"refreshToken":null,"expiresIn":60,)"
                         R"("tokenType":"Bearer","scope":null})");
  EXPECT_EQ(scripted_->last_body(),
            "grant_type=refresh_token&client_id=client-1&refresh_token=rt-clear");
  // The answer had no refresh token, and the stored one must survive that, or the next refresh
  // would have nothing to send.
  EXPECT_EQ(stored(auth::kRefreshTokenKey), "rt-clear");

  scripted_->answer_with({200, kFullAnswer});
  ASSERT_TRUE(refresh().ok);
  EXPECT_EQ(stored(auth::kRefreshTokenKey), "rt-new");
  EXPECT_EQ(store_text().find("rt-new"), std::string::npos);
}

TEST_F(TokenTest, RefreshFailures) {
  ASSERT_TRUE(store_.set_value_and_save(auth::kRefreshTokenKey, "rt-old").ok());
  const std::string refused = R"({"error":"invalid_grant"})";
  // Parse errors here carry the extra words "error decoding response body", which the exchange
  // command's errors do not have.
  const std::pair<ScriptedService::Reply, std::string> cases[] = {
      {{403, refused}, "Token refresh failed: " + refused},
      {{200, "not json"}, "Failed to parse token response: error decoding response body: "},
      {{200, R"({"token_type":"B","expires_in":1})"},
       "Failed to parse token response: error decoding response body: missing field "
       "`access_token`"},
  };
  for (const auto& [reply, prefix] : cases) {
    scripted_->answer_with(reply);
    Answer answer = refresh();
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text.rfind(prefix, 0), 0u) << answer.text;
    // Unlike the exchange's verifier, the refresh token outlives a failure, so it is stored once
    // before the loop and serves every case.
    EXPECT_EQ(stored(auth::kRefreshTokenKey), "rt-old");
  }
  Answer unreachable =
      call("refresh_access_token", {{"config", {{"domain", "127.0.0.1:1"}, {"clientId", "c"}}}});
  EXPECT_EQ(unreachable.text.rfind("Token refresh request failed: ", 0), 0u) << unreachable.text;
}

TEST_F(TokenTest, UserInfoAnswers) {
  struct Case {
    std::string name;
    std::string token;
    ScriptedService::Reply reply;
    bool ok;
    std::string text;
  };
  // Unknown members are dropped and absent ones become null, but sub is required. A status without
  // a standard reason phrase, such as 599, gets a placeholder in its place. The token with a line
  // break is refused before the answer matters: the scripted {} would otherwise have produced the
  // missing sub error.
  const Case cases[] = {
      {"sub only",
       "t",
       {200, R"({"sub":"u1","nickname":"ignored"})"},
       true,
       R"({"sub":"u1","name":null,"email":null,"emailVerified":null,"picture":null})"},
      {"expired token", "t", {401, "{}"}, false, "Failed to get user info: 401 Unauthorized"},
      {"unknown status",
       "t",
       {599, ""},
       false,
       "Failed to get user info: 599 <unknown status code>"},
      {"no sub",
       "t",
       {200, R"({"name":"n"})"},
       false,
       "error decoding response body: missing field `sub`"},
      {"token with a line break",
       "t\r\nX-Other: 1",
       {200, "{}"},
       false,
       "invalid HTTP header value for `Authorization`"},
  };
  for (const auto& c : cases) {
    scripted_->answer_with(c.reply);
    Answer answer =
        call("get_user_info", {{"accessToken", c.token}, {"domain", scripted_->domain()}});
    EXPECT_EQ(answer.ok, c.ok) << c.name;
    EXPECT_EQ(answer.text, c.text) << c.name;
  }
}

TEST_F(TokenTest, StoreValuesOfTheWrongKindAndLogoutAlwaysSucceeds) {
  for (const std::string value : {"5", "null", "true", "[]", "{}"}) {
    // A fresh home for each: the store is read once per run.
    TempHome home;
    TempHome::write(home.app_data() / std::string(auth::kAuthStoreFile),
                    R"({"refresh_token": )" + value + "}");
    // No reply has been scripted, so the server would send an empty 200. Getting the store's
    // message instead of a parse error shows that the stored value is checked first.
    EXPECT_EQ(refresh().text, "Invalid value type in store") << value;
    // The first logout clears the bad value and the second finds nothing to clear. Since the file
    // is deleted before each, both must write it anew, as an empty object.
    for (int i = 0; i < 2; ++i) {
      std::filesystem::remove(home.app_data() / std::string(auth::kAuthStoreFile));
      Answer out = call("logout", nlohmann::json::object());
      EXPECT_TRUE(out.ok);
      EXPECT_EQ(out.text, "null");
      EXPECT_EQ(TempHome::read(home.app_data() / std::string(auth::kAuthStoreFile)), "{}");
    }
  }
}

TEST_F(TokenTest, UnwritableStoreGivesTheSaveError) {
  std::filesystem::create_directories(home_.root() / "data");
  // A plain file under the folder's name makes creating the folder fail whatever the user's
  // rights, whereas permission bits would not stop root.
  TempHome::write(home_.root() / "data" / "com.quillmark.app", "not a folder");
  auto saved = store_.set_value_and_save(auth::kOauthStateKey, "s");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().outermost().rfind("Failed to save store: failed to create ", 0), 0u)
      << saved.error().outermost();
  EXPECT_EQ(stored(auth::kOauthStateKey), "s");  // still in memory for this run
  // Logout succeeds even though the store still cannot be saved.
  EXPECT_TRUE(call("logout", nlohmann::json::object()).ok);
}

}  // namespace
}  // namespace quillmark::testing
