#pragma once
// Argument readers: each reads one named argument from the call's payload object and
// gives its value or the argument error the page sees:
//   invalid args `<key>` for command `<command>`: <reason>
// A payload that is not an object behaves as if every key were absent; a raw-bytes
// payload refuses every argument; a key sent twice has kept its last value when parsed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/json/read.h"
#include "common/result.h"
#include "shell/ipc/invoke.h"

namespace quillmark::dispatch {

Error invalid_args(std::string_view command, std::string_view key, std::string_view reason);
// "invalid args `<key>` for command `<command>`: command <command> missing required key <key>"
Error missing_required_key(std::string_view command, std::string_view key);

namespace detail {
// The member named `key`, null when absent (also for a payload that is not an object),
// or an error for a bytes payload.
Result<const json::Json*> lookup(const shell::Invoke& invoke, std::string_view key);
}  // namespace detail

// A required argument of any readable type (text, structured requests, enums).
template <class T>
Result<T> required(const shell::Invoke& invoke, std::string_view key) {
  auto member = detail::lookup(invoke, key);
  if (!member) return std::move(member).error();
  if (*member == nullptr) return missing_required_key(invoke.command, key);
  auto value = json::read<T>(**member);
  if (!value) return invalid_args(invoke.command, key, value.error().outermost());
  return value;
}

// An optional argument: absent or null gives no value.
template <class T>
Result<std::optional<T>> optional(const shell::Invoke& invoke, std::string_view key) {
  auto member = detail::lookup(invoke, key);
  if (!member) return std::move(member).error();
  if (*member == nullptr || (*member)->is_null()) return std::optional<T>{};
  auto value = json::read<T>(**member);
  if (!value) return invalid_args(invoke.command, key, value.error().outermost());
  return std::optional<T>(std::move(value).value());
}

inline Result<std::string> required_text(const shell::Invoke& invoke, std::string_view key) {
  return required<std::string>(invoke, key);
}
inline Result<std::optional<std::string>> optional_text(const shell::Invoke& invoke,
                                                        std::string_view key) {
  return optional<std::string>(invoke, key);
}
inline Result<std::optional<std::uint64_t>> optional_u64(const shell::Invoke& invoke,
                                                         std::string_view key) {
  return optional<std::uint64_t>(invoke, key);
}

}  // namespace quillmark::dispatch
