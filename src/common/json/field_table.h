#pragma once
// Reading records from JSON the way the page's requests are read: an object by its keys
// (undeclared members ignored, members visited in ascending key order, then the first
// missing required member named in declaration order), or an array holding every member
// by position. A record type describes itself once as a table of fields:
//
//   inline const json::FieldTable<Request> kFields{"Request", {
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
struct FieldTable {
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
Status check_required(const FieldTable<T>& table, const std::vector<bool>& seen) {
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    if (table.fields[i].required && !seen[i]) return missing_field(table.fields[i].key);
  }
  return {};
}

template <class T>
const Field<T>* find_field(const FieldTable<T>& table, std::string_view key, std::size_t& index) {
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    if (table.fields[i].key == key) {
      index = i;
      return &table.fields[i];
    }
  }
  return nullptr;
}

// Reads the array form: every position present, in declaration order.
template <class T>
Result<T> read_struct_elements(const FieldTable<T>& table, const std::vector<const Json*>& elements,
                               std::string_view too_long_expected) {
  T out{};
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    if (i >= elements.size()) return invalid_length(i, table.expected_length());
    QM_TRY(table.fields[i].read(out, *elements[i]));
  }
  if (elements.size() > table.fields.size()) {
    return invalid_length(elements.size(), too_long_expected);
  }
  return out;
}

// Reads a parsed IPC value (a key sent twice has already kept its last value).
template <class T>
Result<T> read_struct(const FieldTable<T>& table, const Json& value) {
  if (value.is_object()) {
    T out{};
    std::vector<bool> seen(table.fields.size(), false);
    for (const auto& [key, member] : value.items()) {  // std::map order: ascending bytes
      std::size_t index = 0;
      const Field<T>* declared = find_field(table, key, index);
      if (declared == nullptr) continue;
      QM_TRY(declared->read(out, member));
      seen[index] = true;
    }
    QM_TRY(check_required(table, seen));
    return out;
  }
  if (value.is_array()) {
    std::vector<const Json*> elements;
    elements.reserve(value.size());
    for (const auto& element : value) elements.push_back(&element);
    return read_struct_elements(table, elements, "fewer elements in array");
  }
  return invalid_type(value, table.expected_struct());
}

}  // namespace quillmark::json
