#pragma once
// Conversions of model fields into bound values.

#include <optional>
#include <string>

#include "db/utils/statement.h"

namespace quillmark::db {

inline Value text_value(const std::string& text) { return Value(text); }
inline Value optional_text_value(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value();
}
inline Value integer_value(std::int64_t number) { return Value(number); }
inline Value bool_value(bool flag) { return Value(std::int64_t{flag ? 1 : 0}); }

// "Some(20)" or "None", as the repositories' log records write limits and offsets.
inline std::string debug_optional(const std::optional<std::uint64_t>& number) {
  return number ? "Some(" + std::to_string(*number) + ")" : "None";
}

}  // namespace quillmark::db
