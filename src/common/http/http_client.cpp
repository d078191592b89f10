/*
 * Sends one blocking HTTP exchange through libcurl, and encodes text and forms for it. The request
 * headers are checked first; libcurl then hands the answer piece by piece to two callbacks, which
 * fill one Received record owned by the sending call. When the transfer has succeeded, the status
 * is added and the response moves out to the caller. Header lookup and charset decoding work
 * afterwards on that stored response, on demand. The form and percent encoders share one byte
 * loop, steered by a flag.
 */
#include "common/http/http_client.h"
#include "common/text/utf8.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace quillmark::http {
namespace {

// libcurl's global set-up has to come before the first handle; call_once makes threads that send
// at the same moment wait until it has finished.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// State of one transfer. Both callbacks get its address as their user pointer, so it must stay in
// place until curl_easy_perform returns.
struct Received {
  Response response;
  std::uint64_t limit = 0;
  // Remembers that on_body stopped the transfer, because curl's own code would only say that a
  // write failed.
  bool too_large = false;
};

// With a limit of 10 and 8 bytes stored, a piece of 4 is refused because 12 is over 10, while a
// piece of 2 still fits. The bytes counted are those after curl has undone any content encoding.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const std::size_t length = size * count;
  if (received->limit != 0 && received->response.body.size() + length > received->limit) {
    received->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  received->response.body.append(data, length);
  return length;
}

// Takes one header line per call. Lines that are skipped still return their full length, since any
// other count would make curl abort.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const std::size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // A new status line starts a new header block (after "100 Continue", for one).
  if (line.starts_with("HTTP/")) {
    received->response.headers.clear();
    return length;
  }
  // The first colon splits the line, so "X: a:b" gives "X" and "a:b". The blank line that ends a
  // block has no colon and is skipped.
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return length;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  received->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  return length;
}

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Header names are tokens; values may hold tab but no other control character, so no
// caller text can add a header or split the request.
Status check_header(const std::string& name, const std::string& value) {
  if (name.empty()) return Error("invalid HTTP header name");
  for (char c : name) {
    if (!is_token_char(c)) return Error("invalid HTTP header name `" + name + "`");
  }
  // Read as unsigned so that bytes from 0x80 up pass; as signed characters they would be negative
  // and fail the test against 0x20.
  for (unsigned char c : value) {
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      return Error("invalid HTTP header value for `" + name + "`");
    }
  }
  return ok_status();
}

// Gives "general text: detail", or the general text alone when curl left no detail or repeated the
// same words.
std::string curl_error_text(CURLcode code, const char* detail) {
  std::string text = curl_easy_strerror(code);
  if (detail != nullptr && detail[0] != '\0') {
    std::string extra(detail);
    while (!extra.empty() && (extra.back() == '\n' || extra.back() == '\r')) extra.pop_back();
    if (extra != text) text += ": " + extra;
  }
  return text;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The charset parameter of a Content-Type value, lower case, without quotes.
std::string charset_of(std::string_view content_type) {
  const std::string lowered = lower(content_type);
  constexpr std::string_view kParameter = "charset=";
  const auto at = lowered.find(kParameter);
  if (at == std::string::npos) return {};
  // For `text/plain; Charset="UTF-8"; x=1` this is `"utf-8"; x=1`; the cut leaves `"utf-8"`, and
  // removing the quotes gives utf-8.
  std::string value = lowered.substr(at + kParameter.size());
  const auto end = value.find_first_of("; \t");
  if (end != std::string::npos) value.resize(end);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// 0xE9 takes the two-byte branch: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give
// 0xA9.
void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

bool stays_unencoded(char c, bool keep_star) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || (keep_star ? c == '*' : c == '~');
}

// The form serializer keeps "*" and writes a blank as "+"; RFC 3986 keeps "~" instead.
std::string encode_bytes(std::string_view text, bool form) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (stays_unencoded(c, /*keep_star=*/form)) {
      out += c;
    } else if (form && c == ' ') {
      out += '+';
    } else {
      // The casts below matter: a negative char shifted right would index before the start of
      // kHex. Byte 0xC3 becomes "%C3".
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 0x0F];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> Response::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Equal sizes are required first, so a name that is only a prefix of another does not match,
    // and the comparison stays inside both texts.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
      return value;
    }
  }
  return std::nullopt;
}

std::string Response::text() const {
  // A missing Content-Type or a charset not listed below ends in the UTF-8 reading at the bottom.
  const std::string charset = charset_of(header("Content-Type").value_or(""));
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1" ||
      charset == "us-ascii" || charset == "windows-1252") {
    // Latin-1 maps bytes to code points one to one; the cp1252 extras are rare enough
    // in token answers to be read the same way.
    std::string out;
    out.reserve(body.size());
    for (unsigned char c : body) append_utf8(out, c);
    return out;
  }
  return text::lossy_utf8(body);
}

Result<Response> send(const Request& request) {
  init_curl_once();
  for (const auto& [name, value] : request.headers) QM_TRY(check_header(name, value));

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return Error("failed to create an HTTP client");
  CURL* handle = curl.get();

  Received received;
  received.limit = request.max_body_bytes;
  char error_buffer[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  // libcurl can speak many other protocols; this list makes it refuse an address such as one
  // starting with "file:".
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.follow_https_redirects ? 1L : 0L);
  if (request.follow_https_redirects) {
    // A redirect to plain http therefore fails the transfer instead of being followed.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  }
  // Without this, curl may use signals for time-outs, which affect the whole process and do not
  // suit several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* bundle = std::getenv("CURL_CA_BUNDLE"); bundle != nullptr && *bundle != '\0') {
    curl_easy_setopt(handle, CURLOPT_CAINFO, bundle);
  }
  // Holds even when the request sets its whole-exchange limit to 0.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
  if (request.timeout.count() > 0) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
  }
  if (request.max_body_bytes != 0) {
    // Refuses early when the server announces the size; on_body catches a body whose size was not
    // announced.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.max_body_bytes));
  }
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &received);
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can decode

  if (request.method == "GET") {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    // Makes curl finish after the headers instead of waiting for a body that a HEAD answer does
    // not carry.
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else {
    if (request.method != "POST") {
      // Replaces only the method word. The POST options below still apply, so a PUT sends its body
      // the same way.
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // With an explicit size the body may contain zero bytes; curl would otherwise measure it as a
    // C string.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    // curl keeps this pointer without copying, so the request must stay unchanged until the
    // transfer ends.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
  }

  // A name with nothing after the colon removes curl's own header, so no body is held back waiting
  // for "100 Continue".
  curl_slist* raw_list = curl_slist_append(nullptr, "Expect:");
  for (const auto& [name, value] : request.headers) {
    // "Name;" is how curl is told to send a header with an empty value; "Name:" would drop it.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    raw_list = curl_slist_append(raw_list, line.c_str());
  }
  std::unique_ptr<curl_slist, SlistDeleter> header_list(raw_list);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, header_list.get());

  const CURLcode code = curl_easy_perform(handle);
  // Tested before the general failure, which would report a stop by on_body as a mere write error.
  if (received.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    return Error("response body larger than " + std::to_string(request.max_body_bytes) + " bytes");
  }
  if (code != CURLE_OK) return Error(curl_error_text(code, error_buffer));

  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &received.response.status);
  return std::move(received.response);
}

Request form_post(std::string url, const FormPairs& pairs) {
  Request request;
  request.method = "POST";
  request.url = std::move(url);
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  request.body = form_encode(pairs);
  return request;
}

std::string form_encode_component(std::string_view text) {
  return encode_bytes(text, /*form=*/true);
}

// The pairs ("a", "b c") and ("d", "") give "a=b+c&d=". Even a pair of empty texts writes "=", so
// a non-empty `out` reliably means that a separator is due.
std::string form_encode(const FormPairs& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    out += form_encode_component(name);
    out += '=';
    out += form_encode_component(value);
  }
  return out;
}

std::string percent_encode(std::string_view text) { return encode_bytes(text, /*form=*/false); }

}  // namespace quillmark::http
