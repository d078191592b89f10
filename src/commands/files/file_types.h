#pragma once
// How an added file is classified and named in storage, from its source path's extension.

#include <optional>
#include <string>
#include <string_view>

namespace quillmark::commands::files {

// The text after the last "." of the path's last component; none when the name has no
// ".", its only "." is the first character, or it is "..". Text that is not UTF-8 is empty.
std::optional<std::string> file_extension(std::string_view path);

// Full Unicode lower-casing.
std::string lower_case(std::string_view text);

// "image", "document", "text", "code", "pdf" or "other" for a lower-cased extension.
std::string_view file_type_for_extension(std::string_view lower_extension);

// The id, plus "." and the lower-cased extension when the extension is 1 to 10 bytes.
std::string stored_file_name(std::string_view id, const std::optional<std::string>& extension);

// The registered media type of a file name's extension, compared without regard to case.
std::optional<std::string> media_type_for_name(std::string_view file_name);

}  // namespace quillmark::commands::files
