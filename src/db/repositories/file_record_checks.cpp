/*
 * Refuses an empty id or file type, then decodes the id one code point at a time and stops at the
 * first one that is not allowed.
 */
#include "db/repositories/file_record_checks.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string>

namespace quillmark::db {
namespace {

bool allowed_in_id(UChar32 c) {
  if (c == '-') return true;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  auto category = u_charType(c);
  // Number characters that are not alphabetic: "7" and a superscript two pass here, while "_", "."
  // and a space fail.
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
         category == U_OTHER_NUMBER;
}

}  // namespace

Status validate_file_record(std::string_view id, std::string_view file_type) {
  if (id.empty()) return Error("File ID cannot be empty");
  if (file_type.empty()) return Error("File type cannot be empty");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(id.data());
  const auto length = static_cast<std::int32_t>(id.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    // Moves `i` past the whole code point. Malformed UTF-8 gives a negative `c`, so it is refused
    // like a forbidden character.
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || !allowed_in_id(c)) {
      return Error("File ID contains invalid characters: " + std::string(id));
    }
  }
  return {};
}

}  // namespace quillmark::db
