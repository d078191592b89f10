#pragma once
// Reading a record from JSON text that the program stored itself (a column document).
// Unlike an IPC argument, the text is read as written: members in text order, and a
// declared key that occurs twice is refused ("duplicate field `url`"). Only whitespace may
// stand around the one value.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json/field_table.h"
#include "common/json/strict_text.h"

namespace quillmark::json {

// A syntax error gives a message with its line and column.
Result<TopLevelValue> parse_top_level(std::string_view text);
// The same with the strict reader alone; parse_top_level answers alike, only faster for the
// documents the program writes.
Result<TopLevelValue> parse_top_level_fully(std::string_view text);

template <class T>
Result<T> read_struct_text(const FieldTable<T>& table, std::string_view text) {
  QM_TRY_ASSIGN(TopLevelValue top, parse_top_level(text));
  switch (top.kind) {
    case TopLevelValue::Kind::Object: {
      T out{};
      std::vector<bool> seen(table.fields.size(), false);
      for (const auto& [key, member] : top.members) {
        std::size_t index = 0;
        const Field<T>* declared = find_field(table, key, index);
        if (declared == nullptr) continue;
        if (seen[index]) return Error("duplicate field `" + key + "`");
        QM_TRY(declared->read(out, member));
        seen[index] = true;
      }
      QM_TRY(check_required(table, seen));
      return out;
    }
    case TopLevelValue::Kind::Array: {
      std::vector<const Json*> elements;
      elements.reserve(top.elements.size());
      for (const auto& element : top.elements) elements.push_back(&element);
      return read_struct_elements(table, elements, "fewer elements in array");
    }
    case TopLevelValue::Kind::Other:
      break;
  }
  return invalid_type(top.other, table.expected_struct());
}

}  // namespace quillmark::json
