/*
 * Parses JSON text into its top-level members or elements, trying a fast reader before the strict
 * one. The fast reader walks a single position forward through the text and returns false at the
 * first thing it does not handle. Its partial result is then dropped and the strict reader starts
 * again from the beginning, so a refusal costs time but does not decide whether the text is valid.
 */
#include "common/json/document_text.h"

#include "common/text/utf8.h"

namespace quillmark::json {
namespace {

// A quick reader for the shape the program itself writes: an object or array whose values
// are strings, null, booleans or arrays of those. Anything else (numbers, nested objects,
// \u escapes, control characters, bytes that are not UTF-8, any syntax error) makes it give
// up, and the strict reader reads the text with its exact messages.
class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : text_(text) {}

  // Expects an empty `top`, since members and elements are appended to it. Members keep their
  // order in the text, and a repeated key is stored again.
  bool read(TopLevelValue& top) {
    skip_space();
    if (peek() == '{') {
      top.kind = TopLevelValue::Kind::Object;
      ++at_;
      skip_space();
      if (peek() == '}') {
        ++at_;
        return at_end();
      }
      for (;;) {
        std::string key;
        if (!string(key)) return false;
        skip_space();
        if (peek() != ':') return false;
        ++at_;
        Json value;
        if (!scalar_or_list(value)) return false;
        top.members.emplace_back(std::move(key), std::move(value));
        skip_space();
        if (peek() == ',') {
          ++at_;
          // The loop then demands a string, so a comma before "}" makes the reader give up.
          skip_space();
          continue;
        }
        if (peek() != '}') return false;
        ++at_;
        return at_end();
      }
    }
    if (peek() == '[') {
      top.kind = TopLevelValue::Kind::Array;
      Json elements;
      if (!list(elements, /*nested=*/false)) return false;
      for (auto& element : elements) top.elements.push_back(std::move(element));
      return at_end();
    }
    return false;
  }

 private:
  // The '\0' returned at the end matches none of the expected characters, so callers need no
  // separate end test.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  // Text left over after the closing bracket, such as a second value, makes the whole read fail.
  bool at_end() {
    skip_space();
    return at_ == text_.size();
  }
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Appends to `out`, so callers pass an empty string. Stretches without escapes are copied whole
  // from `run`: for `ab\ncd` it copies "ab", adds the line break, then copies "cd" at the closing
  // quote.
  bool string(std::string& out) {
    if (peek() != '"') return false;
    ++at_;
    std::size_t run = at_;
    while (at_ < text_.size()) {
      auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        out.append(text_.substr(run, at_ - run));
        ++at_;
        return true;
      }
      if (c < 0x20 || c >= 0x80) {
        if (c < 0x20) return false;
        const text::Utf8Unit unit = text::utf8_unit_at(text_, at_);
        if (!unit.well_formed) return false;
        // Steps over the whole character; its bytes stay part of the current run and are copied
        // later.
        at_ += unit.length;
        continue;
      }
      if (c == '\\') {
        out.append(text_.substr(run, at_ - run));
        // A backslash as the very last byte has nothing to escape, and reading on would pass the
        // end of the text.
        if (at_ + 1 >= text_.size()) return false;
        char escaped = text_[at_ + 1];
        switch (escaped) {
          case '"':
            out.push_back('"');
            break;
          case '\\':
            out.push_back('\\');
            break;
          case '/':
            out.push_back('/');
            break;
          case 'b':
            out.push_back('\b');
            break;
          case 'f':
            out.push_back('\f');
            break;
          case 'n':
            out.push_back('\n');
            break;
          case 'r':
            out.push_back('\r');
            break;
          case 't':
            out.push_back('\t');
            break;
          default:
            return false;
        }
        at_ += 2;
        run = at_;
        continue;
      }
      ++at_;
    }
    return false;
  }

  bool scalar_or_list(Json& value) {
    skip_space();
    switch (peek()) {
      case '"': {
        std::string text;
        if (!string(text)) return false;
        value = std::move(text);
        return true;
      }
      case 'n':
        value = nullptr;
        // Only the word itself is compared. In "nullx" the leftover "x" is refused by the caller,
        // which expects a comma or a closing bracket.
        return literal("null");
      case 't':
        value = true;
        return literal("true");
      case 'f':
        value = false;
        return literal("false");
      case '[':
        return list(value, /*nested=*/true);
      default:
        return false;
    }
  }

  // `nested` is false only for a top-level array. [["a"]] is read here, while [[["a"]]] is left to
  // the strict reader, which also keeps the recursion between this and scalar_or_list shallow.
  bool list(Json& value, bool nested) {
    ++at_;  // '['
    // Set before the first element, so "[]" comes back as an empty array.
    value = Json::array();
    skip_space();
    if (peek() == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      Json element;
      skip_space();
      if (nested && peek() == '[') return false;
      // Also refuses "]" after a comma, so a trailing comma is not accepted.
      if (!scalar_or_list(element)) return false;
      value.push_back(std::move(element));
      skip_space();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      if (peek() != ']') return false;
      ++at_;
      return true;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

Result<TopLevelValue> parse_top_level(std::string_view text) {
  TopLevelValue quick;
  // `quick` may be half filled after a failure; it is not passed on, and the strict reader gets
  // the untouched text.
  if (QuickReader(text).read(quick)) return quick;
  return parse_top_level_fully(text);
}

// Gives callers the strict reading directly, without the quick attempt.
Result<TopLevelValue> parse_top_level_fully(std::string_view text) {
  return parse_top_level_strictly(text);
}

}  // namespace quillmark::json
