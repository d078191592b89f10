#pragma once

namespace quillmark::shell::platform {

// Called once by the thread that runs the GTK event loop.
void mark_main_thread();

}  // namespace quillmark::shell::platform
