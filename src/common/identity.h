#pragma once
// The program's fixed identity. The compiled-in configuration repeats these values;
// code that only needs a folder name or the version reads them from here.

#include <string_view>

#include "common/version.h"  // kVersion

namespace quillmark::identity {

inline constexpr std::string_view kProductName = "Quillmark";
inline constexpr std::string_view kIdentifier = "com.quillmark.app";
inline constexpr std::string_view kMainWindowLabel = "main";

}  // namespace quillmark::identity
