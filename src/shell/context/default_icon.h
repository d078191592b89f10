#pragma once

#include "shell/context/context.h"

namespace quillmark::shell {

// 32 x 32 RGBA (4096 bytes) in constant data.
Icon default_window_icon();

}  // namespace quillmark::shell
