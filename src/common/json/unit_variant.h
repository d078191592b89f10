#pragma once
// Reading an enumeration whose variants carry no data: a string names the variant, and so
// does an object with exactly one member whose value is null ({"link": null}).

#include <optional>
#include <span>
#include <string_view>

#include "common/json/read.h"

namespace quillmark::json {

// Gives the index of the named variant in `words`, or the reader's message.
Result<std::size_t> read_unit_variant(const Json& value, std::span<const std::string_view> words);

}  // namespace quillmark::json
