#pragma once
// The program's one strict reader of JSON text: exactly one value with only white space
// around it, errors as "<what> at line L column C". It reads two kinds of text:
//  - a preference file (StrictDocument): a key repeated within any object is an error,
//    and where each value ends is remembered, so that a reader's complaint about a value
//    can say at which line and column it stopped;
//  - a stored document (TopLevelValue): the top-level members are kept in text order with
//    their repeats, for a record reader that refuses a declared key seen twice.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json/read.h"

namespace quillmark::json {

struct TextPosition {
  std::size_t line = 1;    // 1-based
  std::size_t column = 0;  // characters read on that line
};

// " at line L column C"
std::string position_suffix(TextPosition position);

class StrictDocument {
 public:
  // The reader's error text for malformed JSON ends with the position.
  static Result<StrictDocument> parse(std::string_view text);

  const Json& root() const { return root_; }
  // Where `node` (a value inside root()) ends; the end of the text for an unknown node.
  TextPosition end_of(const Json* node) const;

 private:
  friend class StrictParser;
  Json root_;
  std::map<std::string, TextPosition>
      ends_;  // by path: "" root, then "\x1f" key or "\x1e" index per level
  TextPosition text_end_;
};

// The top-level value of a text, kept as written; nested values are plain Json (a repeated
// nested key keeps its last value).
struct TopLevelValue {
  enum class Kind { Object, Array, Other };
  Kind kind = Kind::Other;
  std::vector<std::pair<std::string, Json>> members;  // Object: text order, repeats kept
  std::vector<Json> elements;                         // Array
  Json other;                                         // Other
};

// Strings must be well-formed UTF-8 here.
Result<TopLevelValue> parse_top_level_strictly(std::string_view text);

}  // namespace quillmark::json
