/*
 * Builds a libcurl handle with a fixed header list and frees both together. Bad header values come
 * back as an Error before libcurl is touched, while a failure of libcurl itself goes to fatal().
 */
#include "llm_clients/http_client.h"

#include "common/fatal.h"

namespace quillmark::llm_clients {

bool is_valid_header_value(std::string_view value) {
  // Unsigned, so bytes from 128 up pass; as signed chars they would be negative and fail the test
  // below 32.
  for (unsigned char c : value) {
    if ((c < 32 && c != '\t') || c == 127) return false;
  }
  return true;
}

Result<std::shared_ptr<const HttpClient>> HttpClient::create(std::string_view provider,
                                                             http::Headers default_headers) {
  for (const auto& [name, value] : default_headers) {
    if (!is_valid_header_value(value)) {
      return Error("The " + std::string(provider) + " client cannot be built: the value of its " +
                   name + " header contains a control character");
    }
  }
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CURL* handle = initialised ? curl_easy_init() : nullptr;
  if (handle == nullptr) fatal(std::string(provider) + " HTTP client should build");

  curl_slist* list = nullptr;
  for (const auto& [name, value] : default_headers) {
    std::string line = name + ": " + value;
    // On failure the old list is untouched and still has to be freed here.
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr) {
      curl_slist_free_all(list);
      curl_easy_cleanup(handle);
      fatal(std::string(provider) + " HTTP client should build");
    }
    list = grown;
  }
  // libcurl keeps the pointer and does not copy the list, so the list must live as long as the
  // handle; the destructor frees it second.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);
  return std::shared_ptr<const HttpClient>(
      new HttpClient(handle, list, std::move(default_headers)));
}

HttpClient::~HttpClient() {
  curl_easy_cleanup(handle_);
  curl_slist_free_all(list_);
}

}  // namespace quillmark::llm_clients
