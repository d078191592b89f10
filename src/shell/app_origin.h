#pragma once
// The origin of the embedded web interface. The main web view shows only pages below it,
// every request to it is answered from the embedded table, and only its pages may call.

#include <string_view>

namespace quillmark::shell {

inline constexpr std::string_view kAppOrigin = "app://localhost";

}  // namespace quillmark::shell
