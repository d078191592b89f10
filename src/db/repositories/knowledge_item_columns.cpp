/*
 * Derives the SQL fragments, the row reader and the bound values for knowledge items from one
 * table, kColumns. The table's order is the contract between them: the column list, the
 * placeholders, the insert values and the reader walk it in full, while the assignments and the
 * update values both skip the columns an update keeps. A column added to the table therefore
 * reaches all of them, but the break positions callers pass and fixed column offsets in joins have
 * to be adjusted by hand.
 */
#include "db/repositories/knowledge_item_columns.h"

#include <algorithm>
#include <array>

#include "db/repositories/value_helpers.h"

namespace quillmark::db::knowledge_item_columns {
namespace {

using contracts::KnowledgeItemModel;

// How a member of each type is read from a row and bound.
Status read_into(const Statement& row, int index, std::string& out) {
  // Overload resolution on the member's type picks the reader. A member of a new type needs a
  // read_into and a matching value_of.
  QM_TRY_ASSIGN(out, row.column_text(index));
  return {};
}
Status read_into(const Statement& row, int index, std::optional<std::string>& out) {
  QM_TRY_ASSIGN(out, row.column_optional_text(index));
  return {};
}
Status read_into(const Statement& row, int index, bool& out) {
  QM_TRY_ASSIGN(out, row.column_bool(index));
  return {};
}
Status read_into(const Statement& row, int index, std::int64_t& out) {
  QM_TRY_ASSIGN(out, row.column_int64(index));
  return {};
}
Value value_of(const std::string& text) { return text_value(text); }
Value value_of(const std::optional<std::string>& text) { return optional_text_value(text); }
Value value_of(bool flag) { return bool_value(flag); }
Value value_of(std::int64_t number) { return integer_value(number); }

// One table entry. The two function pointers hide the member's type, so columns of different types
// fit in one array.
struct Column {
  std::string_view name;
  bool updated;  // written by an update
  Status (*read)(const Statement& row, int index, KnowledgeItemModel& model);
  Value (*value)(const KnowledgeItemModel& model);
};

// The member pointer is a template argument, not a captured value. The lambdas thus capture
// nothing and convert to the plain function pointers that Column holds, also at compile time.
template <auto member>
constexpr Column column(std::string_view name, bool updated) {
  return {name, updated,
          [](const Statement& row, int index, KnowledgeItemModel& model) {
            return read_into(row, index, model.*member);
          },
          [](const KnowledgeItemModel& model) { return value_of(model.*member); }};
}

using M = KnowledgeItemModel;
constexpr bool kUpdated = true;
constexpr bool kKept = false;
// Four columns are kept by an update (`id`, `user_id`, `knowledge_item_type`, `created_at`) and
// twelve are written. Moving an entry shifts the positions in the statements and the reader
// together.
constexpr std::array<Column, 16> kColumns{
    column<&M::id>("id", kKept),
    column<&M::user_id>("user_id", kKept),
    column<&M::title>("title", kUpdated),
    column<&M::content>("content", kUpdated),
    column<&M::content_hash>("content_hash", kUpdated),
    column<&M::knowledge_item_type>("knowledge_item_type", kKept),
    column<&M::content_format>("content_format", kUpdated),
    column<&M::source>("source", kUpdated),
    column<&M::source_type>("source_type", kUpdated),
    column<&M::metadata>("metadata", kUpdated),
    column<&M::is_favourite>("is_favourite", kUpdated),
    column<&M::created_at>("created_at", kKept),
    column<&M::updated_at>("updated_at", kUpdated),
    column<&M::embedding_status>("embedding_status", kUpdated),
    column<&M::file_id>("file_id", kUpdated),
    column<&M::project_id>("project_id", kUpdated),
};

// Joins `parts` with ", ", breaking the line after the parts at `breaks_after`.
std::string joined(const std::vector<std::string>& parts, std::string_view indent,
                   std::initializer_list<int> breaks_after) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) {
      // The separator stands before part `i`, so the part it follows is `i - 1`. With breaks after
      // 6 and 12, sixteen names come out as lines of seven, six and three.
      bool breaks = std::find(breaks_after.begin(), breaks_after.end(), static_cast<int>(i - 1)) !=
                    breaks_after.end();
      out += breaks ? ",\n" + std::string(indent) : ", ";
    }
    out += parts[i];
  }
  return out;
}

}  // namespace

// An empty qualifier gives bare names; "ki." gives "ki.id, ki.user_id, ...". The text does not
// begin with the indent, so the caller puts it before the first line.
std::string list(std::string_view qualifier, std::string_view indent,
                 std::initializer_list<int> breaks_after) {
  std::vector<std::string> names;
  for (const Column& c : kColumns) names.push_back(std::string(qualifier) + std::string(c.name));
  return joined(names, indent, breaks_after);
}

std::string placeholders() {
  std::vector<std::string> marks;
  for (std::size_t i = 1; i <= kColumns.size(); ++i) marks.push_back("?" + std::to_string(i));
  return joined(marks, "", {});
}

std::string assignments(std::string_view indent, std::initializer_list<int> breaks_after) {
  std::vector<std::string> parts;
  for (const Column& c : kColumns) {
    // The number comes from the parts collected so far, not from the table position, so kept
    // columns leave no gap: `title`, third in the table, gets ?1, and `content_format`, after the
    // skipped `knowledge_item_type`, gets ?4.
    if (c.updated) parts.push_back(std::string(c.name) + " = ?" + std::to_string(parts.size() + 1));
  }
  return joined(parts, indent, breaks_after);
}

std::size_t updated_count() {
  return static_cast<std::size_t>(
      std::count_if(kColumns.begin(), kColumns.end(), [](const Column& c) { return c.updated; }));
}

Result<KnowledgeItemModel> read(const Statement& row, int first) {
  KnowledgeItemModel model;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    // The table index is also the offset in the row. With `first` 0, `project_id` is read from
    // column 15, and later columns of a join are left alone.
    QM_TRY(kColumns[i].read(row, first + static_cast<int>(i), model));
  }
  return model;
}

std::vector<Value> values(const KnowledgeItemModel& model) {
  std::vector<Value> out;
  for (const Column& c : kColumns) out.push_back(c.value(model));
  return out;
}

// Skips the same columns as assignments(), so value n belongs to mark ?n.
std::vector<Value> update_values(const KnowledgeItemModel& model) {
  std::vector<Value> out;
  for (const Column& c : kColumns) {
    if (c.updated) out.push_back(c.value(model));
  }
  // The id comes last to match the mark after the assignments: twelve values, then the id as ?13.
  out.push_back(text_value(model.id));
  return out;
}

}  // namespace quillmark::db::knowledge_item_columns
