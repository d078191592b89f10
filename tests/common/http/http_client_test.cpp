/*
 * Exercises the HTTP client against a real TLS server and checks its text helpers on their own.
 * The fixture starts a server on a loopback port for each test and makes the client trust it
 * through CURL_CA_BUNDLE. The tests then pass requests to send() and look at either the response
 * or the outermost error text. A response with any status counts as a result; errors stand for
 * exchanges that were refused or broke off. The tests at the end need no server and cover charset
 * decoding, form and percent encoding, and status texts.
 */
#include "common/http/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "common/http/test_ca.h"
#include "support/eventually.h"

namespace quillmark::http {
namespace {

// A real HTTPS server on a free loopback port with a certificate from the test CA.
class HttpsClientTest : public ::testing::Test {
 protected:
  // The certificate authority is made once and shared by the tests of this suite. Its files must
  // stay until the last server is gone, so they are removed only in TearDownTestSuite.
  static void SetUpTestSuite() { ca_ = new testing::TestCa(testing::TestCa::make()); }
  static void TearDownTestSuite() {
    ca_->remove();
    delete ca_;
  }

  void SetUp() override {
    server_ =
        std::make_unique<httplib::SSLServer>(ca_->server_pem.c_str(), ca_->server_key.c_str());
    ASSERT_TRUE(server_->is_valid());
    server_->Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      // Sends the received header back, so a test can see what reached the server.
      res.set_header("X-Seen-Auth", req.get_header_value("Authorization"));
      res.set_content("hello there", "text/plain");
    });
    server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
    });
    server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1000, 'x'), "text/plain");
    });
    // Sends 3 parts of 400 bytes, 1200 in all, without a Content-Length. The client can learn the
    // size only while reading.
    server_->Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string part(400, 'y');
        for (int i = 0; i < 3; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    server_->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/plain");
    });
    // Captures this because the port is not known yet. url() runs only when a request comes in,
    // after the bind below.
    server_->Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(url("/hello"));
    });
    server_->Get("/to-plain-http", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.0.0.1:9/hello");
    });
    // The status to answer with is taken from the path, so "/status/403" gives 403.
    server_->Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("refused", "application/json");
    });
    // Binding happens before the thread starts, so port_ is set before url() or the listening
    // thread can use it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost and leave the thread listening.
    ASSERT_TRUE(testing::eventually([this] { return server_->is_running(); }));
    setenv("CURL_CA_BUNDLE", ca_->ca_pem.c_str(), 1);
  }

  void TearDown() override {
    // stop() makes listen_after_bind() return, which lets join() finish. Destroying a thread that
    // is still joinable would end the whole program.
    server_->stop();
    thread_.join();
    unsetenv("CURL_CA_BUNDLE");
  }

  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }

  static testing::TestCa* ca_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

testing::TestCa* HttpsClientTest::ca_ = nullptr;

TEST_F(HttpsClientTest, GetThroughTheBundleNamedByTheEnvironment) {
  // The certificate has to match both the address and the name.
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    Request request;
    request.url = url("/hello", host);
    // A tab inside a header value is allowed and must arrive unchanged, unlike the line break that
    // a later test sees refused.
    request.headers = {{"Authorization", "Bearer abc\tdef"}};
    auto response = send(request);
    ASSERT_TRUE(response.ok()) << host << ": " << response.error().chain();
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "hello there");
    // The server wrote "X-Seen-Auth", so this also shows that header names are looked up without
    // regard to case.
    EXPECT_EQ(response->header("x-seen-auth").value_or(""), "Bearer abc\tdef");
    EXPECT_EQ(response->header("content-type").value_or(""), "text/plain");
  }
}

TEST_F(HttpsClientTest, RedirectsAreFollowedOnlyWhenAskedAndOnlyToHttps) {
  Request request;
  request.url = url("/moved");
  auto plain = send(request);
  ASSERT_TRUE(plain.ok()) << plain.error().chain();
  // Without the flag, the redirect itself is the result.
  EXPECT_EQ(plain->status, 302);

  request.follow_https_redirects = true;
  auto followed = send(request);
  ASSERT_TRUE(followed.ok()) << followed.error().chain();
  EXPECT_EQ(followed->status, 200);
  EXPECT_EQ(followed->body, "hello there");

  // The flag is still set, so this redirect is an error and is not handed back as a 302.
  request.url = url("/to-plain-http");
  EXPECT_FALSE(send(request).ok());
}

TEST_F(HttpsClientTest, CertificateIsVerifiedWithoutTheTestBundle) {
  // Without the bundle the client falls back on its default authorities, which do not include the
  // test's own. The failure proves that the certificate is checked.
  unsetenv("CURL_CA_BUNDLE");
  Request request;
  request.url = url("/hello");
  auto response = send(request);
  ASSERT_FALSE(response.ok());
  EXPECT_NE(response.error().outermost().find("certificate"), std::string::npos)
      << response.error().outermost();
}

TEST_F(HttpsClientTest, FormPostSendsEncodedBodyAndGivesAnyStatus) {
  // A blank becomes "+" and the address is escaped, with ":" as %3A and "/" as %2F. The pairs keep
  // their order.
  auto response = send(form_post(url("/echo"), {{"grant_type", "authorization_code"},
                                                {"redirect_uri", "http://localhost:8000/cb"},
                                                {"scope", "openid profile"}}));
  ASSERT_TRUE(response.ok()) << response.error().chain();
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->body,
            "application/x-www-form-urlencoded\n"
            "grant_type=authorization_code&redirect_uri=http%3A%2F%2Flocalhost%3A8000%2Fcb"
            "&scope=openid+profile");

  // Error statuses still give ok(), with status and body intact, so callers have to check the
  // status themselves.
  for (long status : {400L, 403L, 500L}) {
    Request request;
    request.url = url("/status/" + std::to_string(status));
    auto refused = send(request);
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused->status, status);
    EXPECT_EQ(refused->body, "refused");
  }
}

TEST_F(HttpsClientTest, BodyOverTheLimitIsRefused) {
  // The first path announces its 1000 bytes and the second sends 1200 without announcing them.
  // Both are above the limit of 100 and below 2000, so each is refused first and then accepted.
  for (const std::string path : {"/big", "/big-chunked"}) {
    Request request;
    request.url = url(path);
    request.max_body_bytes = 100;
    auto response = send(request);
    ASSERT_FALSE(response.ok()) << path;
    EXPECT_EQ(response.error().outermost(), "response body larger than 100 bytes");

    request.max_body_bytes = 2000;
    ASSERT_TRUE(send(request).ok()) << path;
  }
}

TEST_F(HttpsClientTest, TimeOutEndsTheExchange) {
  Request request;
  request.url = url("/slow");
  // The server answers after 2.5 seconds, well past this limit of one second.
  request.timeout = std::chrono::seconds(1);
  auto response = send(request);
  ASSERT_FALSE(response.ok());
  EXPECT_NE(response.error().outermost().find("Timeout"), std::string::npos)
      << response.error().outermost();
}

TEST_F(HttpsClientTest, RequestsThatMustNotBeSent) {
  struct Case {
    std::string name;
    Request request;
    std::string error_part;
  };
  Request injected;
  injected.url = url("/hello");
  // The line break would end this header and turn the rest of the value into a header of its own.
  injected.headers = {{"Authorization", "Bearer a\r\nX-Evil: 1"}};
  Request bad_name;
  bad_name.url = url("/hello");
  bad_name.headers = {{"Bad Name", "x"}};
  Request other_scheme;
  // Only http and https may be used; a file address must not make the client read from the local
  // disk.
  other_scheme.url = "file:///etc/passwd";
  Request refused;
  refused.url = "https://127.0.0.1:1/";
  Request unparsable;
  unparsable.url = "https://exa mple.com/";
  // Only a part of each message is compared. "onnect" matches the word with a capital or a small
  // first letter.
  const Case cases[] = {
      {"line break in a header value", injected, "invalid HTTP header value for `Authorization`"},
      {"blank in a header name", bad_name, "invalid HTTP header name"},
      {"a scheme other than http(s)", other_scheme, "protocol"},
      {"nothing listening", refused, "onnect"},
      {"an address that does not parse", unparsable, "URL"},
  };
  for (const auto& c : cases) {
    auto response = send(c.request);
    ASSERT_FALSE(response.ok()) << c.name;
    EXPECT_NE(response.error().outermost().find(c.error_part), std::string::npos)
        << c.name << ": " << response.error().outermost();
  }
}

TEST(HttpText, BodyIsDecodedByItsCharset) {
  struct Case {
    std::string content_type;
    std::string body;
    std::string text;
  };
  // Bytes that are not valid UTF-8 become U+FFFD, written EF BF BD. The cut-off sequence E2 82
  // gives one of them. ED A0 80 gives three, because A0 may not follow ED and so each byte is
  // invalid by itself. In ISO-8859-1, E9 is a letter and becomes C3 A9.
  const Case cases[] = {
      {"application/json", "{\"a\":\"\xC3\xA9\"}", "{\"a\":\"\xC3\xA9\"}"},
      {"text/plain; charset=UTF-8", "ok\xFF", "ok\xEF\xBF\xBD"},
      {"text/plain; charset=\"ISO-8859-1\"", "caf\xE9", "caf\xC3\xA9"},
      {"", "\xE2\x82", "\xEF\xBF\xBD"},
      {"", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
  };
  for (const auto& c : cases) {
    Response response;
    // An empty type means no header at all, in which case the body is read as UTF-8.
    if (!c.content_type.empty()) response.headers = {{"Content-Type", c.content_type}};
    response.body = c.body;
    EXPECT_EQ(response.text(), c.text) << c.content_type;
  }
}

TEST(HttpEncoding, FormAndPercentEncoding) {
  // The two encoders differ in three characters: the form one keeps "*", escapes "~" and writes a
  // blank as "+", while the percent one escapes "*", keeps "~" and writes a blank as %20.
  EXPECT_EQ(form_encode_component("aZ09*-._ ~!/:?&=+%\xC3\xA9"),
            "aZ09*-._+%7E%21%2F%3A%3F%26%3D%2B%25%C3%A9");
  EXPECT_EQ(percent_encode("aZ09-._~ *+/"), "aZ09-._~%20%2A%2B%2F");
  EXPECT_EQ(form_encode({}), "");
  // Names are encoded like values, and an empty value keeps its "=".
  EXPECT_EQ(form_encode({{"a b", "c&d"}, {"e", ""}}), "a+b=c%26d&e=");
}

TEST(HttpStatus, ReasonPhrases) {
  EXPECT_EQ(status_text(401), "401 Unauthorized");
  EXPECT_EQ(status_text(200), "200 OK");
  // A code without a known phrase keeps its number and gets a fixed text.
  EXPECT_EQ(status_text(599), "599 <unknown status code>");
}

}  // namespace
}  // namespace quillmark::http
