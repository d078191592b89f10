#include "db/repositories/column_table.h"

#include <algorithm>

namespace quillmark::db::detail {

std::string join_columns(const std::vector<std::string>& parts, std::string_view indent,
                         std::initializer_list<int> breaks_after) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) {
      bool breaks = std::find(breaks_after.begin(), breaks_after.end(), static_cast<int>(i - 1)) !=
                    breaks_after.end();
      out += breaks ? ",\n" + std::string(indent) : ", ";
    }
    out += parts[i];
  }
  return out;
}

}  // namespace quillmark::db::detail
