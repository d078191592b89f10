#pragma once
// Writing values into the two JSON forms the program produces: the byte-exact compact text
// (CompactWrite<T>, for stored documents and replies) and nlohmann's ordered values
// (JsonWrite<T>, for the pretty preference files and replies built as values). A type
// becomes writable by specialising the trait; primitives, std::optional (absent as null)
// and std::vector are provided here.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/json/compact_writer.h"
#include "common/result.h"

namespace quillmark::json {

using OrderedJson = nlohmann::ordered_json;

template <class T>
struct CompactWrite;

template <class T>
concept CompactWritable = requires(CompactWriter& out, const T& value) {
  CompactWrite<T>::write(out, value);
};

template <>
struct CompactWrite<std::string> {
  static void write(CompactWriter& out, const std::string& value) { out.string(value); }
};
template <>
struct CompactWrite<bool> {
  static void write(CompactWriter& out, bool value) { out.boolean(value); }
};
template <>
struct CompactWrite<std::int64_t> {
  static void write(CompactWriter& out, std::int64_t value) { out.integer(value); }
};
template <CompactWritable T>
struct CompactWrite<std::optional<T>> {
  static void write(CompactWriter& out, const std::optional<T>& value) {
    if (value) {
      CompactWrite<T>::write(out, *value);
    } else {
      out.null();
    }
  }
};
template <CompactWritable T>
struct CompactWrite<std::vector<T>> {
  static void write(CompactWriter& out, const std::vector<T>& values) {
    out.begin_array();
    for (const auto& value : values) CompactWrite<T>::write(out, value);
    out.end_array();
  }
};

// Fails only where a member cannot be written (a key that cannot be sealed).
template <class T>
struct JsonWrite {
  static Status write(OrderedJson& slot, const T& value) requires(std::is_arithmetic_v<T> ||
                                                                  std::is_same_v<T, std::string>) {
    slot = value;
    return {};
  }
};
template <class T>
concept JsonWritable = requires(OrderedJson& slot, const T& value) {
  JsonWrite<T>::write(slot, value);
};

template <JsonWritable T>
struct JsonWrite<std::optional<T>> {
  static Status write(OrderedJson& slot, const std::optional<T>& value) {
    if (!value) {
      slot = nullptr;
      return {};
    }
    return JsonWrite<T>::write(slot, *value);
  }
};
template <JsonWritable T>
struct JsonWrite<std::vector<T>> {
  static Status write(OrderedJson& slot, const std::vector<T>& values) {
    slot = OrderedJson::array();
    for (const auto& value : values) {
      OrderedJson element;
      QM_TRY(JsonWrite<T>::write(element, value));
      slot.push_back(std::move(element));
    }
    return {};
  }
};

}  // namespace quillmark::json
