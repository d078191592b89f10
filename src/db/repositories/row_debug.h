#pragma once
// The raw result row as the "Found ..." log records show it: every column's name with its
// stored value, one per line.

#include <string>

#include "db/utils/statement.h"

namespace quillmark::db {

std::string debug_row(const Statement& row);

}  // namespace quillmark::db
