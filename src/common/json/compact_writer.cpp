/*
 * Builds JSON text by appending to one string as calls arrive. Each value and key first passes
 * through a shared step that decides whether a comma is due, using a stack with one flag per open
 * container and a mark set after a key. Callers must therefore pair every begin with its end, and
 * follow each key with one value. Strings and keys go through the same escaping function.
 */
#include "common/json/compact_writer.h"

#include "common/text/utf8.h"

namespace quillmark::json {

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain ASCII runs go out in one piece.
    std::size_t run = i;
    // The run also stops at bytes from 0x80 up, which must be checked as UTF-8 before they are
    // copied.
    while (run < text.size()) {
      auto plain = static_cast<unsigned char>(text[run]);
      if (plain < 0x20 || plain >= 0x80 || plain == '"' || plain == '\\') break;
      ++run;
    }
    if (run != i) {
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const text::Utf8Unit unit = text::utf8_unit_at(text, i);
      if (!unit.well_formed) {
        out += "\xEF\xBF\xBD";
        // Moves on by one byte only, so a valid character right after a stray byte is kept; each
        // stray byte gives its own replacement.
        ++i;
      } else {
        out.append(text.substr(i, unit.length));
        i += unit.length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

// In {"a":1,"b":null} the key "a" clears the object's flag, the 1 only uses up the key mark, and
// "b" finds the flag cleared and writes the comma. At the top level the stack is empty and no
// comma is written.
void CompactWriter::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_.push_back(',');
    first_.back() = false;
  }
}

void CompactWriter::begin_object() {
  before_value();
  out_.push_back('{');
  first_.push_back(true);
}

void CompactWriter::end_object() {
  // Needs a matching begin, as removing from an empty stack is undefined.
  first_.pop_back();
  out_.push_back('}');
}

void CompactWriter::begin_array() {
  before_value();
  out_.push_back('[');
  first_.push_back(true);
}

void CompactWriter::end_array() {
  first_.pop_back();
  out_.push_back(']');
}

void CompactWriter::key(std::string_view name) {
  before_value();
  append_json_string(out_, name);
  out_.push_back(':');
  after_key_ = true;
}

void CompactWriter::string(std::string_view text) {
  before_value();
  append_json_string(out_, text);
}

void CompactWriter::null() {
  before_value();
  out_ += "null";
}

void CompactWriter::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void CompactWriter::integer(std::int64_t value) {
  before_value();
  out_ += std::to_string(value);
}

// An absent text still writes a value, as a key already written needs one; to leave the member
// out, the caller must skip the key too.
void CompactWriter::optional_string(const std::optional<std::string>& text) {
  if (text) {
    string(*text);
  } else {
    null();
  }
}

void CompactWriter::optional_boolean(const std::optional<bool>& value) {
  if (value) {
    boolean(*value);
  } else {
    null();
  }
}

void CompactWriter::string_list(const std::vector<std::string>& texts) {
  begin_array();
  for (const auto& text : texts) string(text);
  end_array();
}

void CompactWriter::optional_string_list(const std::optional<std::vector<std::string>>& texts) {
  if (texts) {
    string_list(*texts);
  } else {
    null();
  }
}

// Takes its place among the commas like any value, but the text is copied unchecked, so it must be
// one complete JSON value.
void CompactWriter::raw(std::string_view json_text) {
  before_value();
  out_.append(json_text);
}

}  // namespace quillmark::json
