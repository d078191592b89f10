#pragma once
// One table of fields per record type drives its readers, writers and debug text:
//
//   inline const json::FieldTable<Request> kFields{"Request", {
//       json::field<&Request::user_id>("userId", "user_id"), ...}};
//
// Each field has its key and, where the record is also spelled another way (snake_case in
// its debug text, camelCase in a reply), that second spelling. A member whose type is
// std::optional is optional; every other member is required. Reading comes in three
// orders, each as a caller's peer expects it:
//  - read_struct: a parsed IPC value (members in ascending key order, then the first missing
//    required member named in declaration order), or an array holding every member by
//    position;
//  - read_struct_text (document_text.h): stored text, members in text order, a declared key
//    seen twice refused;
//  - read_struct_in_field_order: a preference file's record, field by field in declaration
//    order; the value a read failed at is noted (note_failure) so the file reader can name
//    its position.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/json/read.h"
#include "common/json/write.h"
#include "common/text/debug_text.h"

namespace quillmark::json {

enum class Presence {
  Required,
  Optional,            // missing or null: no value
  DefaultWhenMissing,  // missing: the member's default; present: read as required
};

enum class Spelling { Key, Other };

template <class T>
struct Field {
  std::string_view key;
  std::string_view other_key;  // the key itself when the record has one spelling
  Presence presence = Presence::Required;
  Status (*read)(T& target, const Json& value) = nullptr;
  void (*write_compact)(CompactWriter& out, const T& source) = nullptr;
  Status (*write_json)(OrderedJson& slot, const T& source) = nullptr;
  text::DebugValue (*debug)(const T& source) = nullptr;

  bool required() const { return presence == Presence::Required; }
  std::string_view spelled(Spelling spelling) const {
    return spelling == Spelling::Key ? key : other_key;
  }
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

// The member a field stands for: a member of the record, or a member of one of its members.
template <auto... Path>
struct MemberPath;
template <auto Member>
struct MemberPath<Member> {
  using Class = typename MemberPointer<decltype(Member)>::Class;
  using Value = typename MemberPointer<decltype(Member)>::Value;
  static Value& of(Class& record) { return record.*Member; }
  static const Value& of(const Class& record) { return record.*Member; }
};
template <auto Member, auto Inner>
struct MemberPath<Member, Inner> {
  using Class = typename MemberPointer<decltype(Member)>::Class;
  using Value = typename MemberPointer<decltype(Inner)>::Value;
  static_assert(std::is_same_v<typename MemberPointer<decltype(Member)>::Value,
                               typename MemberPointer<decltype(Inner)>::Class>);
  static Value& of(Class& record) { return (record.*Member).*Inner; }
  static const Value& of(const Class& record) { return (record.*Member).*Inner; }
};
}  // namespace detail

// field<&Record::member>(key), or field<&Record::nested, &Nested::member>(key) for a member
// of a nested struct that the record's readers and writers spell flat, among its own.
template <auto... Path>
Field<typename detail::MemberPath<Path...>::Class> field(
    std::string_view key, std::string_view other_key = {},
    std::optional<Presence> presence = std::nullopt) {
  using Member = detail::MemberPath<Path...>;
  using Class = typename Member::Class;
  using Value = typename Member::Value;
  Field<Class> out{
      key, other_key.empty() ? key : other_key,
      presence.value_or(detail::kIsOptional<Value> ? Presence::Optional : Presence::Required)};
  if constexpr (requires(const Json& value) { JsonRead<Value>::read(value); }) {
    out.read = [](Class& target, const Json& value) -> Status {
      auto read_value = JsonRead<Value>::read(value);
      if (!read_value) return std::move(read_value).error();
      Member::of(target) = std::move(read_value).value();
      return {};
    };
  }
  if constexpr (CompactWritable<Value>) {
    out.write_compact = [](CompactWriter& writer, const Class& source) {
      CompactWrite<Value>::write(writer, Member::of(source));
    };
  }
  if constexpr (JsonWritable<Value>) {
    out.write_json = [](OrderedJson& slot, const Class& source) {
      return JsonWrite<Value>::write(slot, Member::of(source));
    };
  }
  if constexpr (text::DebugRenderable<Value>) {
    out.debug = [](const Class& source) { return text::debug_value(Member::of(source)); };
  }
  return out;
}

// Fields given in parts (a record's own and a nested struct's), as one list in that order.
template <class T>
std::vector<Field<T>> joined_fields(std::initializer_list<std::vector<Field<T>>> parts) {
  std::vector<Field<T>> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

template <class T>
struct FieldTable {
  std::string_view name;  // "CreateProjectRequest"
  std::vector<Field<T>> fields;
  // Run after every field has been read (a value that needs all of them).
  void (*finish)(T& record) = nullptr;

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
    if (table.fields[i].required() && !seen[i]) return missing_field(table.fields[i].key);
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

// Remembers the innermost value a read failed at (the first noted since take_failure).
void note_failure(const Json& node);
// The noted value, cleared; null when none was noted.
const Json* take_failure();

// Reads an object field by field in declaration order; the first problem is the answer.
template <class T>
Result<T> read_struct_in_field_order(const FieldTable<T>& table, const Json& value) {
  if (!value.is_object()) {
    note_failure(value);
    return invalid_type(value, table.expected_struct());
  }
  T out{};
  for (const Field<T>& declared : table.fields) {
    auto found = value.find(std::string(declared.key));
    if (found == value.end()) {
      if (!declared.required()) continue;
      note_failure(value);
      return missing_field(declared.key);
    }
    Status read = declared.read(out, *found);
    if (!read) {
      note_failure(*found);
      return std::move(read).error();
    }
  }
  if (table.finish != nullptr) table.finish(out);
  return out;
}

// The record as one compact object, members in declaration order.
template <class T>
void write_struct(CompactWriter& out, const FieldTable<T>& table, const T& record,
                  Spelling spelling = Spelling::Key) {
  out.begin_object();
  for (const Field<T>& declared : table.fields) {
    out.key(declared.spelled(spelling));
    declared.write_compact(out, record);
  }
  out.end_object();
}

template <class T>
std::string write_struct_text(const FieldTable<T>& table, const T& record,
                              Spelling spelling = Spelling::Key) {
  CompactWriter out;
  write_struct(out, table, record, spelling);
  return std::move(out).text();
}

template <class T>
std::string write_struct_list_text(const FieldTable<T>& table, const std::vector<T>& records) {
  CompactWriter out;
  out.begin_array();
  for (const T& record : records) write_struct(out, table, record);
  out.end_array();
  return std::move(out).text();
}

// The record as an ordered object, members in declaration order.
template <class T>
Result<OrderedJson> struct_json(const FieldTable<T>& table, const T& record,
                                Spelling spelling = Spelling::Key) {
  OrderedJson out = OrderedJson::object();
  for (const Field<T>& declared : table.fields) {
    QM_TRY(declared.write_json(out[std::string(declared.spelled(spelling))], record));
  }
  return out;
}

// The record's debug rendering ("Name { key: value, ... }"), keys spelled as asked.
template <class T>
text::DebugStruct debug_struct(const FieldTable<T>& table, const T& record,
                               Spelling spelling = Spelling::Key) {
  text::DebugStruct out(table.name);
  for (const Field<T>& declared : table.fields) {
    out.rendered_field(declared.spelled(spelling), declared.debug(record));
  }
  return out;
}

}  // namespace quillmark::json
