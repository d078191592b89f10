/*
 * Parses JSON text by recursive descent into an nlohmann::json tree and notes the position after
 * each value, so that a node can later be traced back to where it ended. StrictDocument::parse
 * lets a StrictParser fill a document's root, its end positions and the end of the text. The
 * parser moves through the text with a single cursor, and a failure stops the whole parse with
 * that cursor's position in the message. end_of later rebuilds a node's path from its address and
 * looks it up among the recorded ends.
 */
#include "app_state/strict_json.h"

#include <cerrno>
#include <cstdlib>
#include <set>

namespace quillmark::app_state {

std::string position_suffix(TextPosition position) {
  return " at line " + std::to_string(position.line) + " column " + std::to_string(position.column);
}

// Stays outside the unnamed namespace because StrictDocument names it as a friend in this one; a
// class of the same name in an unnamed namespace would not reach the private fields. text_ is a
// view, so the caller's text must outlive the parser.
class StrictParser {
 public:
  StrictParser(std::string_view text, StrictDocument& document)
      : text_(text), document_(document) {}

  Status run() {
    skip_blanks();
    QM_TRY(value(document_.root_, ""));
    skip_blanks();
    if (at_ < text_.size()) {
      // Stepping over the offending character first makes the column count it: for {"a":1} x the
      // message says column 9, where the x stands.
      advance();
      return fail("trailing characters");
    }
    // Taken after trailing white space, so it can lie beyond the end recorded for the root.
    document_.text_end_ = position_;
    return ok_status();
  }

 private:
  Status fail(std::string message) const { return Error(message + position_suffix(position_)); }

  bool at_end() const { return at_ >= text_.size(); }
  char peek() const { return text_[at_]; }
  // The one place where at_ and position_ move, which keeps them in step. It reads text_[at_]
  // unchecked, so callers must know that the end is not reached. Columns count bytes: a two-byte
  // UTF-8 character adds 2.
  void advance() {
    if (text_[at_] == '\n') {
      ++position_.line;
      position_.column = 0;
    } else {
      ++position_.column;
    }
    ++at_;
  }
  void skip_blanks() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
      advance();
    }
  }

  Status value(nlohmann::json& out, const std::string& path) {
    if (at_end()) return fail("EOF while parsing a value");
    char c = peek();
    Status read = ok_status();
    if (c == '{') {
      read = object(out, path);
    } else if (c == '[') {
      read = array(out, path);
    } else if (c == '"') {
      std::string text;
      read = string(text);
      out = std::move(text);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      read = number(out);
    } else if (c == 't' || c == 'f' || c == 'n') {
      read = literal(out);
    } else {
      advance();
      return fail("expected value");
    }
    // Recorded once the value is complete, so nested values get their entries before the one
    // around them. For {"a":1} the entry for a is column 6 and the root's is column 7.
    if (read) document_.ends_[path] = position_;
    return read;
  }

  Status literal(nlohmann::json& out) {
    for (auto [word, meaning] : {std::pair<std::string_view, nlohmann::json>{"true", true},
                                 {"false", false},
                                 {"null", nullptr}}) {
      // value() calls this on t, f or n alone, so the first letter picks one word and the rest
      // must match it: trux fails at column 4.
      if (peek() != word[0]) continue;
      for (char expected : word) {
        if (at_end()) return fail("EOF while parsing a value");
        if (peek() != expected) {
          advance();
          return fail("expected ident");
        }
        advance();
      }
      out = meaning;
      return ok_status();
    }
    return fail("expected value");
  }

  Status number(nlohmann::json& out) {
    std::size_t start = at_;
    bool fraction = false;
    if (peek() == '-') advance();
    if (at_end() || !std::isdigit(static_cast<unsigned char>(peek()))) {
      if (!at_end()) advance();
      return fail("invalid number");
    }
    // A leading zero ends the integer part, so 012 yields 0 and leaves 12 to the caller, which at
    // the top level reports trailing characters.
    if (peek() == '0') {
      advance();
    } else {
      while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) advance();
    }
    if (!at_end() && peek() == '.') {
      fraction = true;
      advance();
      if (at_end() || !std::isdigit(static_cast<unsigned char>(peek()))) {
        return fail("EOF while parsing a value");
      }
      while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) advance();
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
      fraction = true;
      advance();
      if (!at_end() && (peek() == '+' || peek() == '-')) advance();
      if (at_end() || !std::isdigit(static_cast<unsigned char>(peek()))) {
        return fail("invalid number");
      }
      while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) advance();
    }
    std::string digits(text_.substr(start, at_ - start));
    errno = 0;
    // Negative integers become int64 and the others uint64, while a fraction or an exponent makes
    // a double, even for 1.0. An integer too large for its type sets errno and falls through to
    // strtod below: 18446744073709551616 is stored as a double.
    if (!fraction && digits[0] == '-') {
      long long whole = std::strtoll(digits.c_str(), nullptr, 10);
      if (errno == 0) {
        out = static_cast<std::int64_t>(whole);
        return ok_status();
      }
    } else if (!fraction) {
      unsigned long long whole = std::strtoull(digits.c_str(), nullptr, 10);
      if (errno == 0) {
        out = static_cast<std::uint64_t>(whole);
        return ok_status();
      }
    }
    errno = 0;
    double real = std::strtod(digits.c_str(), nullptr);
    // strtod may report ERANGE for underflow too, and the size test keeps that apart from
    // overflow: 1e400 comes back as infinity and fails, while 1e-400 is accepted as a value at or
    // near zero.
    if (errno == ERANGE && (real > 1.0 || real < -1.0)) return fail("number out of range");
    out = real;
    return ok_status();
  }

  // Shifts four hex digits into code, so 00e9 gives 0xE9. The cursor must stand just after the u.
  Status hex4(unsigned& code) {
    code = 0;
    for (int i = 0; i < 4; ++i) {
      if (at_end()) return fail("EOF while parsing a string");
      char c = peek();
      advance();
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= c - '0';
      } else if (c >= 'a' && c <= 'f') {
        code |= c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        code |= c - 'A' + 10;
      } else {
        return fail("invalid escape");
      }
    }
    return ok_status();
  }

  // Picks one to four bytes by range, with the lead byte marking the length: 0xE9 becomes C3 A9
  // and 0x20AC becomes E2 82 AC. escape() passes no surrogate halves, since it joins a pair first.
  static void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  Status escape(std::string& out) {
    if (at_end()) return fail("EOF while parsing a string");
    char c = peek();
    advance();
    switch (c) {
      case '"':
        out += '"';
        return ok_status();
      case '\\':
        out += '\\';
        return ok_status();
      case '/':
        out += '/';
        return ok_status();
      case 'b':
        out += '\b';
        return ok_status();
      case 'f':
        out += '\f';
        return ok_status();
      case 'n':
        out += '\n';
        return ok_status();
      case 'r':
        out += '\r';
        return ok_status();
      case 't':
        out += '\t';
        return ok_status();
      case 'u':
        break;
      default:
        return fail("invalid escape");
    }
    unsigned code = 0;
    QM_TRY(hex4(code));
    if (code >= 0xDC00 && code <= 0xDFFF) return fail("lone leading surrogate in hex escape");
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (at_ + 1 >= text_.size() || peek() != '\\' || text_[at_ + 1] != 'u') {
        return fail("unexpected end of hex escape");
      }
      advance();
      advance();
      unsigned low = 0;
      QM_TRY(hex4(low));
      if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in hex escape");
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return ok_status();
  }

  Status string(std::string& out) {
    advance();  // the opening quotation mark
    while (true) {
      if (at_end()) return fail("EOF while parsing a string");
      char c = peek();
      if (c == '"') {
        advance();
        return ok_status();
      }
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
      // negative and count as control characters.
      if (static_cast<unsigned char>(c) < 0x20) {
        advance();
        return fail("control character (\\u0000-\\u001F) found while parsing a string");
      }
      advance();
      if (c == '\\') {
        QM_TRY(escape(out));
      } else {
        out += c;
      }
    }
  }

  Status object(nlohmann::json& out, const std::string& path) {
    advance();  // {
    out = nlohmann::json::object();
    std::set<std::string> seen;
    skip_blanks();
    if (!at_end() && peek() == '}') {
      advance();
      return ok_status();
    }
    while (true) {
      skip_blanks();
      if (at_end()) return fail("EOF while parsing an object");
      if (peek() != '"') {
        advance();
        return fail("key must be a string");
      }
      std::string key;
      QM_TRY(string(key));
      if (!seen.insert(key).second) return fail("duplicate field `" + key + "`");
      skip_blanks();
      if (at_end()) return fail("EOF while parsing an object");
      if (peek() != ':') {
        advance();
        return fail("expected `:`");
      }
      advance();
      skip_blanks();
      QM_TRY(value(out[key], path + '\x1f' + key));
      skip_blanks();
      if (at_end()) return fail("EOF while parsing an object");
      char c = peek();
      advance();
      if (c == '}') return ok_status();
      // After a comma the loop demands another key, so {"a":1,} fails with "key must be a string".
      if (c != ',') return fail("expected `,` or `}`");
    }
  }

  Status array(nlohmann::json& out, const std::string& path) {
    advance();  // [
    out = nlohmann::json::array();
    skip_blanks();
    if (!at_end() && peek() == ']') {
      advance();
      return ok_status();
    }
    while (true) {
      skip_blanks();
      nlohmann::json element;
      // The index is the size before the push, so the first element's path ends in 0. A bracket
      // straight after a comma, as in [1,], reaches value() and fails there with "expected value".
      QM_TRY(value(element, path + '\x1e' + std::to_string(out.size())));
      out.push_back(std::move(element));
      skip_blanks();
      if (at_end()) return fail("EOF while parsing a list");
      char c = peek();
      advance();
      if (c == ']') return ok_status();
      if (c != ',') return fail("expected `,` or `]`");
    }
  }

  std::string_view text_;
  StrictDocument& document_;
  std::size_t at_ = 0;
  TextPosition position_;
};

Result<StrictDocument> StrictDocument::parse(std::string_view text) {
  StrictDocument document;
  StrictParser parser(text, document);
  QM_TRY(parser.run());
  return document;
}

namespace {

// The path of `node` inside `value`, when it is there.
bool find_path(const nlohmann::json& value, const nlohmann::json* node, std::string& path) {
  // Compares addresses, not contents, so equal values in different places stay distinct and a copy
  // of a node is not found.
  if (&value == node) return true;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      std::size_t before = path.size();
      path += '\x1f' + it.key();
      if (find_path(it.value(), node, path)) return true;
      // Cuts off this member's step before the next one is tried; on success the path is left
      // whole for the caller.
      path.resize(before);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      std::size_t before = path.size();
      path += '\x1e' + std::to_string(i);
      if (find_path(value[i], node, path)) return true;
      path.resize(before);
    }
  }
  return false;
}

}  // namespace

TextPosition StrictDocument::end_of(const nlohmann::json* node) const {
  std::string path;
  // The path must be built exactly as the parser builds it, 0x1F before a key and 0x1E before an
  // index, or the lookup below would miss and give the end of the text.
  if (node == nullptr || !find_path(root_, node, path)) return text_end_;
  auto found = ends_.find(path);
  return found == ends_.end() ? text_end_ : found->second;
}

}  // namespace quillmark::app_state
