#pragma once
// A small blocking HTTPS client over libcurl. Certificates are always verified; when
// CURL_CA_BUNDLE is set, that file is the CA list (libcurl itself ignores the variable),
// so tests and the development sign-in service can use a local CA.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"

namespace quillmark::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  std::chrono::seconds timeout{30};
  // Refuse a body larger than this (0: no limit).
  std::uint64_t max_body_bytes = 0;
};

struct Response {
  long status = 0;
  Headers headers;
  std::string body;
};

// Sends the request; a transport failure (no connection, TLS, time-out) is an error
// whose text is curl's description. Any HTTP status is a success here.
Result<Response> send(const Request& request);

// application/x-www-form-urlencoded body from pairs, in order.
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& pairs);
std::string percent_encode(std::string_view text);

}  // namespace quillmark::http
