#pragma once
// Debug renderings of records for log lines, in two forms: one line
//   KnowledgeItemFilters { is_favourite: Some(true), tags: Some(["a", "b"]) }
// and multi-line, one field per line, nested values broken over lines one level deeper:
//   FileModel {
//       id: "0193...",
//       mime_type: Some(
//           "image/png",
//       ),
//   }
// Texts are quoted with \" \\ \t \r \n \0 escaped, other non-printable characters as \u{..}.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmark::text {

class DebugValue {
 public:
  static DebugValue text(std::string_view text);
  static DebugValue atom(std::string atom);  // printed as is: true, 42, None
  static DebugValue some(DebugValue inner);
  static DebugValue list(std::vector<DebugValue> elements);

  std::string one_line() const;
  std::string multi_line(std::size_t indent) const;

 private:
  enum class Kind { Atom, Some, List };
  Kind kind_ = Kind::Atom;
  std::string atom_;
  std::vector<DebugValue> children_;
};

inline DebugValue debug_value(std::string_view text) { return DebugValue::text(text); }
inline DebugValue debug_value(const std::string& text) { return DebugValue::text(text); }
inline DebugValue debug_value(bool value) { return DebugValue::atom(value ? "true" : "false"); }
inline DebugValue debug_value(std::int64_t value) {
  return DebugValue::atom(std::to_string(value));
}
inline DebugValue debug_value(std::uint64_t value) {
  return DebugValue::atom(std::to_string(value));
}
template <class T>
inline constexpr bool kDebugRenderable = requires(const T& value) {
  debug_value(value);
};
template <class T>
inline constexpr bool kDebugRenderable<std::optional<T>> = kDebugRenderable<T>;
template <class T>
inline constexpr bool kDebugRenderable<std::vector<T>> = kDebugRenderable<T>;
template <class T>
concept DebugRenderable = kDebugRenderable<T>;

template <class T>
DebugValue debug_value(const std::vector<T>& values);
template <class T>
DebugValue debug_value(const std::optional<T>& value) {
  return value ? DebugValue::some(debug_value(*value)) : DebugValue::atom("None");
}
template <class T>
DebugValue debug_value(const std::vector<T>& values) {
  std::vector<DebugValue> elements;
  elements.reserve(values.size());
  for (const auto& value : values) elements.push_back(debug_value(value));
  return DebugValue::list(std::move(elements));
}

class DebugStruct {
 public:
  explicit DebugStruct(std::string_view name) : name_(name) {}

  template <class T>
  DebugStruct& field(std::string_view name, const T& value) {
    fields_.emplace_back(name, debug_value(value));
    return *this;
  }
  DebugStruct& rendered_field(std::string_view name, DebugValue value) {
    fields_.emplace_back(name, std::move(value));
    return *this;
  }

  std::string one_line() const;
  std::string multi_line() const;

 private:
  std::string name_;
  std::vector<std::pair<std::string_view, DebugValue>> fields_;
};

// `text` quoted and escaped as the renderings show texts.
std::string debug_quote(std::string_view text);

}  // namespace quillmark::text
