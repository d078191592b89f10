#pragma once
// The page the callback server shows in the browser once the sign-in has redirected back.

#include <string>

namespace quillmark::auth {

// AUTH_SUCCESS_HTML: a self-contained HTML document with CRLF line ends.
const std::string& auth_success_html();

}  // namespace quillmark::auth
