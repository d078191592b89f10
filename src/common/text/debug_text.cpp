/*
 * Turns values into readable text for logs, on one line or spread over several. A value is a small
 * tree: atoms hold finished text, an optional or a list holds child values, and rendering walks
 * the tree recursively. Strings are quoted and escaped when their atom is made, so both layouts
 * show the same escaped text and differ only in what stands between atoms.
 */
#include "common/text/debug_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>

namespace quillmark::text {
namespace {

// Judged by Unicode general category. Space separators are not listed, so a no-break space passes
// unescaped, while a zero-width joiner, a format character, is escaped.
bool is_printable(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    default:
      return true;
  }
}

std::string spaces(std::size_t count) { return std::string(count, ' '); }

}  // namespace

std::string debug_quote(std::string_view text) {
  std::string out = "\"";
  std::int32_t i = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  while (i < length) {
    std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT has already moved i past the bad bytes and reports them as a negative value. U+FFFD
    // counts as printable, so the piece reaches the replacement branch below.
    if (c < 0) c = 0xFFFD;
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case 0:
        out += "\\0";
        continue;
      default:
        break;
    }
    if (is_printable(c)) {
      // A genuine U+FFFD in the input decodes to the same value, so the source bytes tell the two
      // apart; ill-formed bytes are never copied out.
      if (c == 0xFFFD && text.substr(start, i - start) != "\xEF\xBF\xBD") {
        out += "\xEF\xBF\xBD";
      } else {
        out.append(text.substr(start, i - start));
      }
    } else {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  out += "\"";
  return out;
}

DebugValue DebugValue::text(std::string_view text) { return atom(debug_quote(text)); }

DebugValue DebugValue::atom(std::string atom) {
  DebugValue value;
  value.kind_ = Kind::Atom;
  value.atom_ = std::move(atom);
  return value;
}

// Stores exactly one child, which both renderers take with front() without checking.
DebugValue DebugValue::some(DebugValue inner) {
  DebugValue value;
  value.kind_ = Kind::Some;
  value.children_.push_back(std::move(inner));
  return value;
}

DebugValue DebugValue::list(std::vector<DebugValue> elements) {
  DebugValue value;
  value.kind_ = Kind::List;
  value.children_ = std::move(elements);
  return value;
}

std::string DebugValue::one_line() const {
  switch (kind_) {
    case Kind::Atom:
      return atom_;
    case Kind::Some:
      return "Some(" + children_.front().one_line() + ")";
    case Kind::List: {
      std::string out = "[";
      for (std::size_t i = 0; i < children_.size(); ++i) {
        if (i != 0) out += ", ";
        out += children_[i].one_line();
      }
      return out + "]";
    }
  }
  return {};
}

// The caller has already written the leading spaces of the first line; indent only places the
// lines after it. At indent 4, the content of Some stands at column 8 and its closing parenthesis
// at column 4.
std::string DebugValue::multi_line(std::size_t indent) const {
  switch (kind_) {
    case Kind::Atom:
      return atom_;
    case Kind::Some:
      return "Some(\n" + spaces(indent + 4) + children_.front().multi_line(indent + 4) + ",\n" +
             spaces(indent) + ")";
    case Kind::List: {
      if (children_.empty()) return "[]";
      std::string out = "[\n";
      for (const auto& child : children_) {
        out += spaces(indent + 4) + child.multi_line(indent + 4) + ",\n";
      }
      return out + spaces(indent) + "]";
    }
  }
  return {};
}

// Field names are held as views, so the characters behind them must still exist when either
// rendering runs.
std::string DebugStruct::one_line() const {
  std::string out = name_ + " { ";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i != 0) out += ", ";
    out += std::string(fields_[i].first) + ": " + fields_[i].second.one_line();
  }
  return out + " }";
}

std::string DebugStruct::multi_line() const {
  std::string out = name_ + " {\n";
  for (const auto& [name, value] : fields_) {
    out += "    " + std::string(name) + ": " + value.multi_line(4) + ",\n";
  }
  return out + "}";
}

}  // namespace quillmark::text
