#pragma once
// The Content-Security-Policy header value of one served HTML page: the configured policy
// with the page's nonces and the table's hashes added to script-src and style-src.

#include <string>
#include <string_view>

#include "shell/assets/embedded_asset_table.h"

namespace quillmark::shell::assets {

// Placeholders a page may carry where a fresh nonce belongs; each occurrence gets its own.
inline constexpr std::string_view kScriptNoncePlaceholder = "__QUILLMARK_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__QUILLMARK_STYLE_NONCE__";

// Replaces the nonce placeholders in `document` with random 64-bit numbers and returns the
// header value. Directives are written in the configured order (a new one last), joined
// by "; "; a directive given twice keeps its later sources in its first place.
std::string page_policy(std::string_view configured, const PolicyHashList& hashes,
                        std::string& document);

}  // namespace quillmark::shell::assets
