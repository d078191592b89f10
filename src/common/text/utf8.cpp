#include "common/text/utf8.h"

namespace quillmark::text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Replaces every ill-formed piece with U+FFFD; `whole_subpart` picks whether a maximal
// ill-formed subpart counts as one piece or each of its bytes does.
std::string replace_ill_formed(std::string_view text, bool whole_subpart) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Unit unit = utf8_unit_at(text, at);
    if (unit.well_formed) {
      out.append(text.substr(at, unit.length));
      at += unit.length;
    } else {
      out += kReplacement;
      at += whole_subpart ? unit.length : 1;
    }
  }
  return out;
}

}  // namespace

Utf8Unit utf8_unit_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {1, true};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return {1, false};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) return {k, false};
    const unsigned char next = byte(at + k);
    const bool fits = k == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!fits) return {k, false};
  }
  return {length, true};
}

bool is_valid_utf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Unit unit = utf8_unit_at(text, at);
    if (!unit.well_formed) return false;
    at += unit.length;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) { return replace_ill_formed(bytes, true); }

std::string to_valid_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  return replace_ill_formed(text, false);
}

}  // namespace quillmark::text
