#pragma once
// A small blocking HTTPS client over libcurl. Certificates are always verified; when
// CURL_CA_BUNDLE is set, that file is the CA list (libcurl itself ignores the variable),
// so tests and the development sign-in service can use a local CA.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace quillmark::http {

using Headers = std::vector<std::pair<std::string, std::string>>;
using FormPairs = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  // Whole-exchange limit (0: none). Connecting alone never waits longer than 30 seconds.
  std::chrono::seconds timeout{30};
  // Refuse a body larger than this (0: no limit).
  std::uint64_t max_body_bytes = 0;
  // Follow up to five redirects, to https addresses only (release hosts redirect their
  // downloads); off, a redirect is an ordinary answer.
  bool follow_https_redirects = false;
};

struct Response {
  long status = 0;
  Headers headers;
  std::string body;

  // The first header of that name (case-insensitive), if any.
  std::optional<std::string> header(std::string_view name) const;
  // The body as UTF-8 text, decoded by the charset the Content-Type names (UTF-8 when it
  // names none); malformed sequences become U+FFFD.
  std::string text() const;
};

// Sends the request; a transport failure (no connection, TLS, time-out, a header value
// with a line break or control character, a body over the limit) is an error whose text
// is the description. Any HTTP status is a success here. Only http and https are spoken
// and redirects are followed only when the request asks for it.
Result<Response> send(const Request& request);

// A POST whose body is the pairs form-encoded, with the matching Content-Type.
Request form_post(std::string url, const FormPairs& pairs);

// application/x-www-form-urlencoded body from pairs, in order.
std::string form_encode(const FormPairs& pairs);
// The form serializer for one name or value: ASCII letters, digits and "*-._" stay, a
// blank becomes "+", every other byte is %XX.
std::string form_encode_component(std::string_view text);
// RFC 3986 percent-encoding: unreserved characters stay, every other byte is %XX.
std::string percent_encode(std::string_view text);

// "200 OK", "401 Unauthorized"; "<code> <unknown status code>" for a code without a phrase.
std::string status_text(long status);

}  // namespace quillmark::http
