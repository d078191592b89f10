#pragma once

#include <memory>

#include "shell/app.h"

namespace quillmark::shell::platform {

// g_app_info_launch_default_for_uri, on the main thread.
std::unique_ptr<Opener> make_gtk_opener();
// The CLIPBOARD selection, kept after the program ends where the desktop supports it.
std::unique_ptr<Clipboard> make_gtk_clipboard();

}  // namespace quillmark::shell::platform
