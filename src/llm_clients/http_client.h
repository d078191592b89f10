#pragma once
// The HTTP client a provider client holds: a libcurl handle with its default request
// headers. The program only builds and replaces these; it never sends through them.

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/http/http_client.h"
#include "common/result.h"

namespace quillmark::llm_clients {

class HttpClient {
 public:
  // A header value that cannot be sent (a control character other than tab, or DEL) is
  // an error naming the header, never its value. A libcurl handle that cannot be made at
  // all stops the program: `provider` names whose client should have been built.
  static Result<std::shared_ptr<const HttpClient>> create(std::string_view provider,
                                                          http::Headers default_headers);

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

  const http::Headers& default_headers() const { return headers_; }

 private:
  HttpClient(CURL* handle, curl_slist* list, http::Headers headers)
      : handle_(handle), list_(list), headers_(std::move(headers)) {}

  CURL* handle_;
  curl_slist* list_;
  http::Headers headers_;
};

// Whether `value` can stand in an HTTP header: tab and the bytes from 32 up, except 127.
bool is_valid_header_value(std::string_view value);

}  // namespace quillmark::llm_clients
