#pragma once
// Reads a preference file's text as exactly one JSON value and remembers where each
// value ends, so that a reader's complaint can say at which line and column it stopped.
// Unlike a lenient parse, a key repeated within one object is an error, and so is any
// text after the value other than white space.

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quillmark::app_state {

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

  const nlohmann::json& root() const { return root_; }
  // Where `node` (a value inside root()) ends; the end of the text for an unknown node.
  TextPosition end_of(const nlohmann::json* node) const;

 private:
  friend class StrictParser;
  nlohmann::json root_;
  std::map<std::string, TextPosition>
      ends_;  // by path: "" root, then "\x1f" key or "\x1e" index per level
  TextPosition text_end_;
};

}  // namespace quillmark::app_state
