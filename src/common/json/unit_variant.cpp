/*
 * Reduces both accepted forms to a word and an optional payload, then finds the word's index by a
 * linear search through the caller's list.
 */
#include "common/json/unit_variant.h"

#include <string>
#include <vector>

namespace quillmark::json {

Result<std::size_t> read_unit_variant(const Json& value, std::span<const std::string_view> words) {
  const Json* payload = nullptr;
  std::string word;
  if (value.is_string()) {
    word = value.get<std::string>();
  } else if (value.is_object()) {
    if (value.size() != 1) return Error("invalid value: map, expected map with a single key");
    word = value.begin().key();
    payload = &value.begin().value();
  } else {
    return invalid_type(value, "string or map");
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != word) continue;
    // Tested only once the word has matched, so {"nope": 1} is reported as an unknown variant, not
    // as a wrong payload.
    if (payload != nullptr && !payload->is_null()) return invalid_type(*payload, "unit");
    return i;
  }
  return unknown_variant(word, std::vector<std::string_view>(words.begin(), words.end()));
}

}  // namespace quillmark::json
