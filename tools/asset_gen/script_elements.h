#pragma once
// What the content security policy needs from the front-end files: the text content of
// every <script> element of an HTML document, and "'sha256-…'" sources.

#include <string>
#include <string_view>
#include <vector>

namespace quillmark::tools::asset_gen {

// The text between each <script …> start tag and its </script>, in document order; an
// element that loads its code through src= gives its (usually empty) text as well.
// Comments are skipped; an unterminated element runs to the end of the document.
std::vector<std::string_view> script_texts(std::string_view html);

// "'sha256-" + standard padded Base64 of the SHA-256 digest + "'".
std::string sha256_source(std::string_view bytes);

}  // namespace quillmark::tools::asset_gen
