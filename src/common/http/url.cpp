/*
 * Splits an absolute address into its parts, writes it out again, and decodes form-encoded
 * queries. Parsing narrows views over the input from the outside in: scheme, fragment, authority,
 * credentials, port and host, then path and query. Parts are copied into the result as they are
 * settled, and the first broken rule ends the parse with an error. The query is stored undecoded,
 * so the form decoder is a separate step for the caller.
 */
#include "common/http/url.h"

#include "common/text/utf8.h"

#include "common/http/http_client.h"

namespace quillmark::http {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes from 0x80 up are let through, so a host name in UTF-8 passes. The colon is listed because
// a port has been cut off before this test.
bool is_forbidden_host_char(unsigned char c) {
  return c <= 0x20 || c == 0x7f ||
         std::string_view("#%/:<>?@[\\]^|").find(static_cast<char>(c)) != std::string_view::npos;
}

std::uint16_t default_port(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 0;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Collects raw bytes first and repairs UTF-8 only at the end, since one character may span several
// escapes: "%C3%A9" is a single letter. An incomplete or non-hex escape such as "%4" or "%zz"
// stays as written.
std::string form_decode_component(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return text::lossy_utf8(bytes);
}

}  // namespace

Result<Url> parse_url(std::string_view text) {
  // Leading and trailing C0 controls and blanks are not part of an address.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);

  const auto colon = text.find(':');
  // The letter test looks at text[0], which exists here because a colon was found beyond position
  // 0.
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(text[0])) {
    return Error("relative URL without a base");
  }
  Url url;
  for (char c : text.substr(0, colon)) {
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') {
      return Error("relative URL without a base");
    }
    url.scheme += to_lower(c);
  }
  std::string_view rest = text.substr(colon + 1);
  constexpr std::string_view kAuthorityMark = "//";
  if (!rest.starts_with(kAuthorityMark)) return Error("invalid scheme");
  rest.remove_prefix(kAuthorityMark.size());

  // The fragment goes first, so a "/", "?" or "@" inside it cannot affect the later splits.
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  const auto authority_end = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, authority_end);
  std::string_view after =
      authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);
  // The last "@" counts, so in "user:a@b@host" everything before "host" is dropped.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);  // credentials are not kept
  }

  std::string_view host = authority;
  std::string_view port_text;
  // The colons inside an IPv6 literal are not port marks, so the port is looked for only after the
  // closing bracket.
  if (host.starts_with("[")) {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return Error("invalid IPv6 address");
    port_text = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!port_text.empty() && port_text.front() != ':') return Error("invalid port number");
    if (!port_text.empty()) port_text.remove_prefix(1);
  } else if (const auto port_colon = host.rfind(':'); port_colon != std::string_view::npos) {
    // Cutting at the last colon means an unbracketed "::1" leaves ":" as the host, which the
    // character test below rejects.
    port_text = host.substr(port_colon + 1);
    host = host.substr(0, port_colon);
    if (port_text.empty()) port_text = {};
  }
  if (host.empty()) return Error("empty host");
  if (!host.starts_with("[")) {
    for (char c : host) {
      if (is_forbidden_host_char(static_cast<unsigned char>(c))) {
        return Error("invalid domain character");
      }
    }
  }
  for (char c : host) url.host += to_lower(c);

  if (!port_text.empty()) {
    unsigned long port = 0;
    for (char c : port_text) {
      if (!is_digit(c)) return Error("invalid port number");
      port = port * 10 + static_cast<unsigned long>(c - '0');
      // Checked after each digit, so a long run of digits stops at the first value over 65535 and
      // cannot overflow.
      if (port > 65535) return Error("invalid port number");
    }
    // The scheme's own port is not stored, so https with ":443" and https without a port give
    // equal results.
    if (port != default_port(url.scheme)) url.port = static_cast<std::uint16_t>(port);
  }

  const auto question = after.find('?');
  url.path = std::string(after.substr(0, question));
  if (url.path.empty()) url.path = "/";
  if (question != std::string_view::npos) {
    // Set even for a bare "?", which lets text() write the mark back although the query is empty.
    url.has_query = true;
    url.query = std::string(after.substr(question + 1));
  }
  return url;
}

std::string Url::text() const {
  std::string out = scheme + "://" + host;
  if (port != 0) out += ":" + std::to_string(port);
  out += path;
  if (has_query) out += "?" + query;
  return out;
}

// Pieces are split at "&" and "=" before decoding, so "%26" and "%3D" remain data. "a=b=c&&d"
// gives ("a", "b=c") and ("d", ""): the first "=" divides, and a piece without one has an empty
// value.
std::vector<std::pair<std::string, std::string>> form_decode(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!text.empty()) {
    const auto amp = text.find('&');
    std::string_view piece = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
    if (piece.empty()) continue;
    const auto equals = piece.find('=');
    pairs.emplace_back(form_decode_component(piece.substr(0, equals)),
                       equals == std::string_view::npos
                           ? std::string()
                           : form_decode_component(piece.substr(equals + 1)));
  }
  return pairs;
}

}  // namespace quillmark::http
