#pragma once
// A stored row's columns, written once per table: each column's name, its model member,
// and whether an update writes it. A repository builds from its table the column lists of
// its statements, the row mapper, the values it binds and the debug text of its log
// records, so a column is added or renamed in one place.
//
//   const ColumnTable<ProjectModel> kColumns{"ProjectModel", {
//       column<&ProjectModel::id>("id"), column<&ProjectModel::name>("name", kUpdated), ...}};

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/json/field_table.h"
#include "common/result.h"
#include "common/text/debug_text.h"
#include "db/repositories/value_helpers.h"
#include "db/utils/statement.h"

namespace quillmark::db {

inline constexpr bool kUpdated = true;  // written by the table's UPDATE
inline constexpr bool kKept = false;    // set once, by the INSERT

namespace detail {
// How a member of each stored type is read from a row and bound.
inline Status read_into(const Statement& row, int index, std::string& out) {
  QM_TRY_ASSIGN(out, row.column_text(index));
  return {};
}
inline Status read_into(const Statement& row, int index, std::optional<std::string>& out) {
  QM_TRY_ASSIGN(out, row.column_optional_text(index));
  return {};
}
inline Status read_into(const Statement& row, int index, bool& out) {
  QM_TRY_ASSIGN(out, row.column_bool(index));
  return {};
}
inline Status read_into(const Statement& row, int index, std::int64_t& out) {
  QM_TRY_ASSIGN(out, row.column_int64(index));
  return {};
}
inline Value value_of(const std::string& text) { return text_value(text); }
inline Value value_of(const std::optional<std::string>& text) { return optional_text_value(text); }
inline Value value_of(bool flag) { return bool_value(flag); }
inline Value value_of(std::int64_t number) { return integer_value(number); }

// `parts` joined by ", ", the line broken (",\n" and `indent`) after the parts at
// `breaks_after` (0-based): the layout the statements are logged with.
std::string join_columns(const std::vector<std::string>& parts, std::string_view indent,
                         std::initializer_list<int> breaks_after);
}  // namespace detail

template <class Model>
struct Column {
  std::string_view name;
  bool updated;
  Status (*read)(const Statement& row, int index, Model& model);
  Value (*value)(const Model& model);
  text::DebugValue (*debug)(const Model& model);
};

template <auto member>
Column<typename json::detail::MemberPointer<decltype(member)>::Class> column(std::string_view name,
                                                                             bool updated = kKept) {
  using Model = typename json::detail::MemberPointer<decltype(member)>::Class;
  return {name, updated,
          [](const Statement& row, int index, Model& model) {
            return detail::read_into(row, index, model.*member);
          },
          [](const Model& model) { return detail::value_of(model.*member); },
          [](const Model& model) { return text::debug_value(model.*member); }};
}

// The columns in the model's field order; the first one is the row's id.
template <class Model>
class ColumnTable {
 public:
  ColumnTable(std::string_view model_name, std::vector<Column<Model>> columns)
      : model_name_(model_name), columns_(std::move(columns)) {}

  std::size_t size() const { return columns_.size(); }

  // The column names, `qualifier` before each ("f." in a join), laid out as join_columns.
  std::string list(std::string_view qualifier, std::string_view indent = {},
                   std::initializer_list<int> breaks_after = {}) const {
    std::vector<std::string> names;
    for (const auto& c : columns_) names.push_back(std::string(qualifier) + std::string(c.name));
    return detail::join_columns(names, indent, breaks_after);
  }

  // "?1, ?2, ..., ?n" for every column.
  std::string placeholders() const {
    std::vector<std::string> marks;
    for (std::size_t i = 1; i <= columns_.size(); ++i) marks.push_back("?" + std::to_string(i));
    return detail::join_columns(marks, {}, {});
  }

  // "name = ?1, ..." for the columns an update writes, then " WHERE id = ?k", k the
  // parameter after them: the statement update_values() binds.
  std::string assignments(std::string_view indent = {},
                          std::initializer_list<int> breaks_after = {}) const {
    std::vector<std::string> parts;
    for (const auto& c : columns_) {
      if (c.updated)
        parts.push_back(std::string(c.name) + " = ?" + std::to_string(parts.size() + 1));
    }
    return detail::join_columns(parts, indent, breaks_after);
  }
  std::string where_id(std::string_view indent = " ") const {
    std::size_t updated = 0;
    for (const auto& c : columns_) updated += c.updated ? 1 : 0;
    return std::string(indent) + "WHERE " + std::string(columns_.front().name) + " = ?" +
           std::to_string(updated + 1);
  }

  // Columns `first` to `first + size() - 1` of a row; the first that cannot be read fails.
  Result<Model> read(const Statement& row, int first = 0) const {
    Model model;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      QM_TRY(columns_[i].read(row, first + static_cast<int>(i), model));
    }
    return model;
  }

  // Every column's value, in order (an insert's).
  std::vector<Value> values(const Model& model) const {
    std::vector<Value> out;
    for (const auto& c : columns_) out.push_back(c.value(model));
    return out;
  }

  // The values of the columns an update writes, then the id.
  std::vector<Value> update_values(const Model& model) const {
    std::vector<Value> out;
    for (const auto& c : columns_) {
      if (c.updated) out.push_back(c.value(model));
    }
    out.push_back(columns_.front().value(model));
    return out;
  }

  // The multi-line debug text of a row, as the log records show it.
  std::string debug_text(const Model& model) const {
    text::DebugStruct out(model_name_);
    for (const auto& c : columns_) out.rendered_field(c.name, c.debug(model));
    return out.multi_line();
  }

 private:
  std::string_view model_name_;
  std::vector<Column<Model>> columns_;
};

}  // namespace quillmark::db
