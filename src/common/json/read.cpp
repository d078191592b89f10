/*
 * Words the errors of typed reading, reads strings, booleans and numbers, and remembers where a
 * read failed. A reader looks at the kind of the JSON value first: a wrong kind becomes
 * invalid_type, an integer outside the target's range invalid_value, and both messages name the
 * found value through describe_unexpected. Apart from that, note_failure and take_failure share
 * one pointer per thread, set while a read fails and collected afterwards to learn which value was
 * to blame.
 */
#include "common/json/read.h"

#include <cmath>
#include <cstdio>

namespace quillmark::json {
namespace {

// Floating-point text as the reader writes it: shortest round-trip form, with ".0" for
// whole numbers ("2.5", "3.0", "1e300").
std::string float_text(double number) {
  // NaN compares unequal to itself, so the round-trip test in the loop below could not succeed for
  // it.
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
  char buffer[40];
  // Digits are added until the text parses back to the same double: 2.7 gives "3" with one digit,
  // which differs, then "2.7", which is kept. Seventeen significant digits are enough for any
  // double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, number);
    if (std::strtod(buffer, nullptr) == number) break;
  }
  std::string text(buffer);
  // 3.0 has come out as "3" here; the added ".0" keeps it from looking like an integer in the
  // message.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string describe_unexpected(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case Json::value_t::string:
      // Dumping a temporary JSON string adds the quotation marks and escapes quotes and control
      // characters inside the text.
      return "string " + Json(value.get<std::string>()).dump();
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "unexpected value";
  }
}

Error invalid_type(const Json& found, std::string_view expected) {
  return Error("invalid type: " + describe_unexpected(found) + ", expected " +
               std::string(expected));
}

Error invalid_value(const Json& found, std::string_view expected) {
  return Error("invalid value: " + describe_unexpected(found) + ", expected " +
               std::string(expected));
}

Error missing_field(std::string_view name) {
  return Error("missing field `" + std::string(name) + "`");
}

Error unknown_variant(std::string_view found, const std::vector<std::string_view>& expected) {
  std::string text = "unknown variant `" + std::string(found) + "`, expected ";
  if (expected.empty()) {
    text += "no variants";
  } else if (expected.size() == 1) {
    text += "`" + std::string(expected[0]) + "`";
  } else if (expected.size() == 2) {
    text += "`" + std::string(expected[0]) + "` or `" + std::string(expected[1]) + "`";
  } else {
    text += "one of ";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i != 0) text += ", ";
      text += "`" + std::string(expected[i]) + "`";
    }
  }
  return Error(std::move(text));
}

Error invalid_length(std::size_t length, std::string_view expected) {
  return Error("invalid length " + std::to_string(length) + ", expected " + std::string(expected));
}

Result<std::string> JsonRead<std::string>::read(const Json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.get<std::string>();
}

Result<bool> JsonRead<bool>::read(const Json& value) {
  if (!value.is_boolean()) return invalid_type(value, "a boolean");
  return value.get<bool>();
}

Result<std::uint64_t> JsonRead<std::uint64_t>::read(const Json& value) {
  // Asked first because is_number_integer below is true for the unsigned kind as well.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) {
    // A value built in C++ from a signed integer is signed even when it is not negative.
    auto number = value.get<std::int64_t>();
    if (number >= 0) return static_cast<std::uint64_t>(number);
    // -5 has the right kind but not the range, hence "invalid value". A float such as 2.0 fails
    // both tests and ends as "invalid type", although it is whole.
    return invalid_value(value, "u64");
  }
  return invalid_type(value, "u64");
}

// Integers are converted, so 3 reads as 3.0; beyond 2^53 the result may be rounded.
Result<double> JsonRead<double>::read(const Json& value) {
  if (!value.is_number()) return invalid_type(value, "f64");
  return value.get<double>();
}

Result<std::int64_t> JsonRead<std::int64_t>::read(const Json& value) {
  // Without the second test an unsigned 9223372036854775808 would pass here and turn negative
  // instead of being refused below.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT64_MAX)) return invalid_value(value, "i64");
    return static_cast<std::int64_t>(number);
  }
  return invalid_type(value, "i64");
}

}  // namespace quillmark::json

namespace quillmark::json {
namespace {
// Points into the caller's document and owns nothing, so it has to be taken while that document
// still exists.
thread_local const Json* t_failed_at = nullptr;
}  // namespace

void note_failure(const Json& node) {
  // The first note wins: a nested record fails and notes its value before the enclosing read notes
  // the whole member, so the narrower place is kept. A note nobody takes would also hold back that
  // of the next read on this thread.
  if (t_failed_at == nullptr) t_failed_at = &node;
}

const Json* take_failure() {
  const Json* at = t_failed_at;
  t_failed_at = nullptr;
  return at;
}

}  // namespace quillmark::json
