/*
 * Checks parse_url and form_decode against tables of literal inputs and exact results. Accepted
 * addresses are compared part by part and as the text rebuilt from them, refused ones by their
 * outermost error message.
 */
#include "common/http/url.h"

#include <gtest/gtest.h>

namespace quillmark::http {
namespace {

TEST(ParseUrl, AcceptedAddresses) {
  struct Case {
    std::string input;
    std::string host;
    std::uint16_t port;
    std::string path;
    std::string query;
    std::string text;
  };
  const Case cases[] = {
      {"https://tenant.example.com/authorize", "tenant.example.com", 0, "/authorize", "",
       "https://tenant.example.com/authorize"},
      {"http://localhost:8000/callback?code=a&state=b#frag", "localhost", 8000, "/callback",
       "code=a&state=b", "http://localhost:8000/callback?code=a&state=b"},
      {"HTTPS://Host.Example:443", "host.example", 0, "/", "", "https://host.example/"},
      {"http://user:pw@127.0.0.1:8001?x", "127.0.0.1", 8001, "/", "x", "http://127.0.0.1:8001/?x"},
  };
  for (const auto& c : cases) {
    auto url = parse_url(c.input);
    // Must be an ASSERT, because the checks below dereference the result.
    ASSERT_TRUE(url.ok()) << c.input << ": " << url.error().outermost();
    EXPECT_EQ(url->host, c.host) << c.input;
    EXPECT_EQ(url->port, c.port) << c.input;
    EXPECT_EQ(url->path, c.path) << c.input;
    EXPECT_EQ(url->query, c.query) << c.input;
    EXPECT_EQ(url->text(), c.text) << c.input;
  }
}

TEST(ParseUrl, RefusedAddresses) {
  const std::pair<std::string, std::string> cases[] = {
      {"not a url", "relative URL without a base"},
      {"/callback?code=x", "relative URL without a base"},
      {"https:///authorize", "empty host"},
      {"https://bad host/authorize", "invalid domain character"},
      {"https://host:99999/", "invalid port number"},
      {"https://host:8a/", "invalid port number"},
      {"mailto:someone", "invalid scheme"},
  };
  for (const auto& [input, error] : cases) {
    auto url = parse_url(input);
    ASSERT_FALSE(url.ok()) << input;
    EXPECT_EQ(url.error().outermost(), error) << input;
  }
}

// A repeated key stays as a second pair, the empty piece between "&&" yields no pair, and a bare
// "flag" gets an empty value.
TEST(FormDecode, PairsInOrder) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(form_decode("code=abc&state=x%2By+z&code=second&&flag"),
            (Pairs{{"code", "abc"}, {"state", "x+y z"}, {"code", "second"}, {"flag", ""}}));
  // %FF decodes to a byte that is not UTF-8 and becomes U+FFFD; %zz is no escape and stays as
  // written.
  EXPECT_EQ(form_decode("a=%C3%A9%FF&b=%zz"), (Pairs{{"a", "\xC3\xA9\xEF\xBF\xBD"}, {"b", "%zz"}}));
  EXPECT_EQ(form_decode(""), Pairs{});
}

}  // namespace
}  // namespace quillmark::http
