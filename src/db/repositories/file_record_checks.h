#pragma once
// The checks a new stored-file record passes before it is written: a non-empty id made of
// Unicode letters, numbers and "-" only, and a non-empty file type.

#include <string_view>

#include "common/result.h"

namespace quillmark::db {

Status validate_file_record(std::string_view id, std::string_view file_type);

}  // namespace quillmark::db
