#pragma once

#include "common/result.h"

namespace quillmark::shell::platform {

// Refuses a WebKitGTK older than 2.40, found at run time.
Status check_webkit_version();

}  // namespace quillmark::shell::platform
