#pragma once
// Reading records from JSON the way the page's requests are read: an object by its keys
// (undeclared members ignored, members visited in ascending key order, then the first
// missing required member named in declaration order), or an array holding every member
// by position. A record type describes itself once as a table of fields:
//
//   inline const json::StructSpec<Request> kSpec{"Request", {
//       json::field<&Request::user_id>("userId"), ...}};
//
// A member whose type is std::optional is optional; every other member is required.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/json/read.h"

namespace quillmark::json {

template <class T>
struct Field {
  std::string_view key;
  bool required;
  Status (*read)(T& target, const Json& value);
};

namespace detail {
template <class M>
struct MemberPointer;
template <class C, class V>
struct MemberPointer<V C::*> {
  using Class = C;
  using Value = V;
};
template <class V>
inline constexpr bool kIsOptional = false;
template <class V>
inline constexpr bool kIsOptional<std::optional<V>> = true;
}  // namespace detail

template <auto Member>
Field<typename detail::MemberPointer<decltype(Member)>::Class> field(std::string_view key) {
  using Pointer = detail::MemberPointer<decltype(Member)>;
  using Class = typename Pointer::Class;
  using Value = typename Pointer::Value;
  return {key, !detail::kIsOptional<Value>, [](Class& target, const Json& value) -> Status {
            auto read_value = JsonRead<Value>::read(value);
            if (!read_value) return std::move(read_value).error();
            target.*Member = std::move(read_value).value();
            return {};
          }};
}

template <class T>
struct StructSpec {
  std::string_view name;  // "CreateProjectRequest"
  std::vector<Field<T>> fields;

  // "struct CreateProjectRequest"
  std::string expected_struct() const { return "struct " + std::string(name); }
  // "struct CreateProjectRequest with 4 elements" ("with 1 element" for one field)
  std::string expected_length() const {
    return expected_struct() + " with " + std::to_string(fields.size()) +
           (fields.size() == 1 ? " element" : " elements");
  }
};

// The first required field (in declaration order) that `seen` lacks, as "missing field".
template <class T>
Status check_required(const StructSpec<T>& spec, const std::vector<bool>& seen) {
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    if (spec.fields[i].required && !seen[i]) return missing_field(spec.fields[i].key);
  }
  return {};
}

template <class T>
const Field<T>* find_field(const StructSpec<T>& spec, std::string_view key, std::size_t& index) {
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    if (spec.fields[i].key == key) {
      index = i;
      return &spec.fields[i];
    }
  }
  return nullptr;
}

// Reads the array form: every position present, in declaration order.
template <class T>
Result<T> read_struct_elements(const StructSpec<T>& spec, const std::vector<const Json*>& elements,
                               std::string_view too_long_expected) {
  T out{};
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    if (i >= elements.size()) return invalid_length(i, spec.expected_length());
    QM_TRY(spec.fields[i].read(out, *elements[i]));
  }
  if (elements.size() > spec.fields.size()) {
    return invalid_length(elements.size(), too_long_expected);
  }
  return out;
}

// Reads a parsed IPC value (a key sent twice has already kept its last value).
template <class T>
Result<T> read_struct(const StructSpec<T>& spec, const Json& value) {
  if (value.is_object()) {
    T out{};
    std::vector<bool> seen(spec.fields.size(), false);
    for (const auto& [key, member] : value.items()) {  // std::map order: ascending bytes
      std::size_t index = 0;
      const Field<T>* declared = find_field(spec, key, index);
      if (declared == nullptr) continue;
      QM_TRY(declared->read(out, member));
      seen[index] = true;
    }
    QM_TRY(check_required(spec, seen));
    return out;
  }
  if (value.is_array()) {
    std::vector<const Json*> elements;
    elements.reserve(value.size());
    for (const auto& element : value) elements.push_back(&element);
    return read_struct_elements(spec, elements, "fewer elements in array");
  }
  return invalid_type(value, spec.expected_struct());
}

}  // namespace quillmark::json
