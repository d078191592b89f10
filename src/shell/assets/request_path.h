#pragma once
// Turns a request URL of the main web view into the path looked up in the asset table.

#include <string>
#include <string_view>

namespace quillmark::shell::assets {

// Query and fragment are cut, the origin prefix (kAppOrigin) removed (any other URL gives the empty
// path), one trailing "/" dropped, the rest percent-decoded (ill-formed UTF-8 becomes
// U+FFFD); an empty path is "index.html", any other loses its leading "/".
std::string request_path(std::string_view url);

// Decodes "%XX" escapes into bytes; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace quillmark::shell::assets
