#pragma once
// The sixteen knowledge_items columns the program reads and writes (all but `tags`), once:
// each with its model member, how it is read from a row and bound as a value, and whether
// an update writes it. The statements, the row mapper and the value lists are built from it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/knowledge_item/knowledge_item.h"
#include "db/utils/statement.h"

namespace quillmark::db::knowledge_item_columns {

// The column names in the model's field order, `qualifier` before each ("ki." in a join),
// separated by ", " and, after the columns at `breaks_after` (0-based), by ",\n" and
// `indent`: the layout of the statements as they are logged.
std::string list(std::string_view qualifier, std::string_view indent,
                 std::initializer_list<int> breaks_after);

// "?1, ?2, ..., ?16".
std::string placeholders();

// "title = ?1, ..., project_id = ?12", the columns an update writes, laid out like list().
std::string assignments(std::string_view indent, std::initializer_list<int> breaks_after);

// How many columns an update writes; the id it names is the value after them.
std::size_t updated_count();

// Columns `first` to `first + 15` of a row to the model; the first column that cannot be
// read fails it.
Result<contracts::KnowledgeItemModel> read(const Statement& row, int first = 0);

// Every column's value, in order (for the insert).
std::vector<Value> values(const contracts::KnowledgeItemModel& model);

// The values of the columns an update writes, then the id.
std::vector<Value> update_values(const contracts::KnowledgeItemModel& model);

}  // namespace quillmark::db::knowledge_item_columns
