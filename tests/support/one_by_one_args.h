#pragma once
// Arguments read one by one, each with its own call, in the order a body asks for them:
// the reads the dispatcher's decoder (shell/ipc/decode_args.h) must answer exactly like.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/json/read.h"
#include "shell/ipc/args.h"

namespace quillmark::dispatch {

// A required argument of any readable type (text, structured requests, enums).
template <class T>
Result<T> required(const shell::Invoke& invoke, std::string_view key) {
  auto member = shell::detail::lookup(invoke, key);
  if (!member) return std::move(member).error();
  if (*member == nullptr) return shell::missing_required_key(invoke.command, key);
  auto value = json::read<T>(**member);
  if (!value) return shell::invalid_args(invoke.command, key, value.error().outermost());
  return value;
}

// An optional argument: absent or null gives no value.
template <class T>
Result<std::optional<T>> optional(const shell::Invoke& invoke, std::string_view key) {
  auto member = shell::detail::lookup(invoke, key);
  if (!member) return std::move(member).error();
  if (*member == nullptr || (*member)->is_null()) return std::optional<T>{};
  auto value = json::read<T>(**member);
  if (!value) return shell::invalid_args(invoke.command, key, value.error().outermost());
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
