#pragma once
// Typed reading of JSON values with the reader messages the page sees inside argument
// errors: "invalid type: integer `5`, expected a string", "missing field `title`",
// "unknown variant `x`, expected one of `a`, `b`", "invalid length 2, expected ...".
//
// A type becomes readable by specialising JsonRead<T> with
//   static Result<T> read(const nlohmann::json& value);
// Primitives, std::optional and std::vector are provided here.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace quillmark::json {

using Json = nlohmann::json;

// What was found, as the reader names it: "integer `5`", "string \"a\"", "null", "map", ...
std::string describe_unexpected(const Json& value);

// "invalid type: <found>, expected <expected>"
Error invalid_type(const Json& found, std::string_view expected);
// "invalid value: <found>, expected <expected>"
Error invalid_value(const Json& found, std::string_view expected);
Error missing_field(std::string_view name);
Error unknown_variant(std::string_view found, const std::vector<std::string_view>& expected);
Error invalid_length(std::size_t length, std::string_view expected);

template <class T>
struct JsonRead;  // specialise per type

template <class T>
Result<T> read(const Json& value) {
  return JsonRead<T>::read(value);
}

template <>
struct JsonRead<std::string> {
  static Result<std::string> read(const Json& value);
};
template <>
struct JsonRead<bool> {
  static Result<bool> read(const Json& value);
};
template <>
struct JsonRead<std::uint64_t> {
  static Result<std::uint64_t> read(const Json& value);
};
template <>
struct JsonRead<std::int64_t> {
  static Result<std::int64_t> read(const Json& value);
};
// Any JSON number.
template <>
struct JsonRead<double> {
  static Result<double> read(const Json& value);
};
template <>
struct JsonRead<Json> {
  static Result<Json> read(const Json& value) { return value; }
};

// JSON null reads as no value.
template <class T>
struct JsonRead<std::optional<T>> {
  static Result<std::optional<T>> read(const Json& value) {
    if (value.is_null()) return std::optional<T>{};
    auto inner = JsonRead<T>::read(value);
    if (!inner) return std::move(inner).error();
    return std::optional<T>(std::move(inner).value());
  }
};

template <class T>
struct JsonRead<std::vector<T>> {
  static Result<std::vector<T>> read(const Json& value) {
    if (!value.is_array()) return invalid_type(value, "a sequence");
    std::vector<T> out;
    out.reserve(value.size());
    for (const auto& element : value) {
      auto item = JsonRead<T>::read(element);
      if (!item) return std::move(item).error();
      out.push_back(std::move(item).value());
    }
    return out;
  }
};

}  // namespace quillmark::json
