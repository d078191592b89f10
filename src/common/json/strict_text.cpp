#include "common/json/strict_text.h"

#include <cerrno>
#include <cstdlib>
#include <set>

#include "common/text/utf8.h"

namespace quillmark::json {

std::string position_suffix(TextPosition position) {
  return " at line " + std::to_string(position.line) + " column " + std::to_string(position.column);
}

// Deeper nesting is refused rather than read by ever deeper recursion.
constexpr std::size_t kMaxDepth = 128;

class StrictParser {
 public:
  // A preference file into `document`.
  StrictParser(std::string_view text, StrictDocument& document)
      : text_(text), document_(&document) {}
  // A stored document into `top`.
  StrictParser(std::string_view text, TopLevelValue& top) : text_(text), top_(&top) {}

  Status run() {
    skip_blanks();
    Json root;
    // A preference file's tree is built in place in root_. A stored document's outermost container
    // fills top_ itself, so the local root matters just for a lone scalar, moved to other below.
    QM_TRY(value(top_ == nullptr ? document_->root_ : root, ""));
    if (top_ != nullptr && top_->kind == TopLevelValue::Kind::Other) top_->other = std::move(root);
    skip_blanks();
    if (at_ < text_.size()) {
      advance();
      return fail("trailing characters");
    }
    // Taken after the trailing blanks, so it can lie beyond the end recorded for the root value.
    if (document_ != nullptr) document_->text_end_ = position_;
    return ok_status();
  }

 private:
  // Reports the position reached so far. To have a rejected byte counted in the column, a caller
  // advances over it before failing.
  Status fail(std::string message) const { return Error(message + position_suffix(position_)); }

  bool at_end() const { return at_ >= text_.size(); }
  char peek() const { return text_[at_]; }
  // Nothing else moves at_ or position_, which keeps the two in step. There must be a byte left to
  // read. Columns count bytes: on a line holding `  "a": 5` the column after the 5 is 8, and a
  // two-byte letter adds 2.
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

  Status value(Json& out, const std::string& path) {
    if (at_end()) return fail("EOF while parsing a value");
    char c = peek();
    Status read = ok_status();
    // depth_ is the number of containers open around this value, so 128 may be nested and the
    // 129th is refused before any recursion. Scalars inside the 128th are still read.
    if ((c == '{' || c == '[') && depth_ == kMaxDepth) {
      advance();
      return fail("recursion limit exceeded");
    }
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
    // Recorded after a successful read, so the position is the one just behind the value's last
    // byte, before any blanks.
    if (read && document_ != nullptr) document_->ends_[path] = position_;
    return read;
  }

  Status literal(Json& out) {
    for (auto [word, meaning] :
         {std::pair<std::string_view, Json>{"true", true}, {"false", false}, {"null", nullptr}}) {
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

  Status number(Json& out) {
    std::size_t start = at_;
    bool fraction = false;
    if (peek() == '-') advance();
    if (at_end() || !std::isdigit(static_cast<unsigned char>(peek()))) {
      if (!at_end()) advance();
      return fail("invalid number");
    }
    // A leading zero stands alone. `01` reads as 0 and leaves the 1 for the caller to refuse.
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
    // strtoll and strtoull set errno on overflow but never clear it, so an old error would look
    // like one of this number.
    errno = 0;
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
    // An integer too large for 64 bits arrives here with errno set and is read as a double
    // instead: 18446744073709551616 becomes about 1.8e19. Without the reset it would be refused as
    // out of range.
    errno = 0;
    double real = std::strtod(digits.c_str(), nullptr);
    // ERANGE can mean overflow or underflow, and the size of the result tells them apart: 1e400 is
    // refused, while 1e-400 is accepted as a value at or near zero.
    if (errno == ERANGE && (real > 1.0 || real < -1.0)) return fail("number out of range");
    out = real;
    return ok_status();
  }

  // Reads exactly four digits, the first being the highest: `00e9` gives 0xE9.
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

  // Takes a complete code point; escape has already refused or paired surrogates. 0xE9 falls in
  // the two-byte range and becomes C3 A9.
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

  // Entered with the backslash already consumed.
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
      // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
      // control characters.
      if (static_cast<unsigned char>(c) < 0x20) {
        advance();
        return fail("control character (\\u0000-\\u001F) found while parsing a string");
      }
      if (top_ != nullptr && static_cast<unsigned char>(c) >= 0x80) {
        const text::Utf8Unit unit = text::utf8_unit_at(text_, at_);
        if (!unit.well_formed) {
          advance();
          return fail("invalid unicode code point");
        }
        // The whole unit is copied at once, but advance runs per byte so that the column stays a
        // byte count.
        out.append(text_.substr(at_, unit.length));
        for (std::size_t i = 0; i < unit.length; ++i) advance();
        continue;
      }
      advance();
      if (c == '\\') {
        QM_TRY(escape(out));
      } else {
        out += c;
      }
    }
  }

  // Value ends are kept by path for a preference file only.
  std::string child_path(const std::string& path, char separator, const std::string& name) const {
    // The 5 in `{"a": [5]}` gets the path \x1fa\x1e0. find_path must join with the same
    // separators, or end_of finds no entry.
    return document_ == nullptr ? std::string() : path + separator + name;
  }

  // Reading a stored document, the top-level container goes to top_ as written.
  bool at_top_of_document() const { return top_ != nullptr && depth_ == 1; }

  Status object(Json& out, const std::string& path) {
    advance();  // {
    Nesting nesting(depth_);
    // Has to follow Nesting, which raises depth_ to 1 for the outermost container.
    const bool top = at_top_of_document();
    if (top) top_->kind = TopLevelValue::Kind::Object;
    out = Json::object();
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
      // In a stored document repeats pass here: outermost ones all stay in members, where the
      // record reader can refuse them, and in nested objects the last value replaces the earlier
      // one.
      if (top_ == nullptr && !seen.insert(key).second) {
        return fail("duplicate field `" + key + "`");
      }
      skip_blanks();
      if (at_end()) return fail("EOF while parsing an object");
      if (peek() != ':') {
        advance();
        return fail("expected `:`");
      }
      advance();
      skip_blanks();
      Json member;
      QM_TRY(value(member, child_path(path, '\x1f', key)));
      if (top) {
        top_->members.emplace_back(std::move(key), std::move(member));
      } else {
        out[key] = std::move(member);
      }
      skip_blanks();
      if (at_end()) return fail("EOF while parsing an object");
      char c = peek();
      advance();
      if (c == '}') return ok_status();
      // After a comma the loop demands another key, so `{"a": 1,}` fails with "key must be a
      // string".
      if (c != ',') return fail("expected `,` or `}`");
    }
  }

  Status array(Json& out, const std::string& path) {
    advance();  // [
    Nesting nesting(depth_);
    const bool top = at_top_of_document();
    if (top) top_->kind = TopLevelValue::Kind::Array;
    out = Json::array();
    skip_blanks();
    if (!at_end() && peek() == ']') {
      advance();
      return ok_status();
    }
    while (true) {
      skip_blanks();
      Json element;
      // The element's index is the number already stored, so it is taken before the push, from
      // whichever list is being filled.
      const std::size_t index = top ? top_->elements.size() : out.size();
      QM_TRY(value(element, child_path(path, '\x1e', std::to_string(index))));
      if (top) {
        top_->elements.push_back(std::move(element));
      } else {
        out.push_back(std::move(element));
      }
      skip_blanks();
      if (at_end()) return fail("EOF while parsing a list");
      char c = peek();
      advance();
      if (c == ']') return ok_status();
      if (c != ',') return fail("expected `,` or `]`");
    }
  }

  // Lowers the depth again on every way out of object and array, including the early error
  // returns.
  struct Nesting {
    explicit Nesting(std::size_t& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    std::size_t& depth_;
  };

  // A view: the caller's text must outlive the parser.
  std::string_view text_;
  StrictDocument* document_ = nullptr;
  TopLevelValue* top_ = nullptr;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;
  TextPosition position_;
};

Result<StrictDocument> StrictDocument::parse(std::string_view text) {
  // Filled in place by the parser and discarded if the parse fails.
  StrictDocument document;
  StrictParser parser(text, document);
  QM_TRY(parser.run());
  return document;
}

Result<TopLevelValue> parse_top_level_strictly(std::string_view text) {
  TopLevelValue top;
  StrictParser parser(text, top);
  QM_TRY(parser.run());
  return top;
}

namespace {

// The path of `node` inside `value`, when it is there.
bool find_path(const Json& value, const Json* node, std::string& path) {
  // Compares addresses, not contents: in `[5, 5]` the two elements are equal, but their ends
  // differ. A copy of a node is therefore not found.
  if (&value == node) return true;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      std::size_t before = path.size();
      path += '\x1f' + it.key();
      if (find_path(it.value(), node, path)) return true;
      // Drops the step just tried before the next sibling; on success the path is left complete.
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

TextPosition StrictDocument::end_of(const Json* node) const {
  std::string path;
  // A null node, as take_failure gives when nothing was noted, and a node from elsewhere both get
  // the end of the text. The root has an empty path and so its own entry.
  if (node == nullptr || !find_path(root_, node, path)) return text_end_;
  auto found = ends_.find(path);
  return found == ends_.end() ? text_end_ : found->second;
}

}  // namespace quillmark::json
