#pragma once

#include <webkit2/webkit2.h>

namespace quillmark::shell::platform {

class GtkShellApp;

// A download that the page starts (a blob: or data: export) asks for its destination with
// the save dialog, proposing the download's own file name; cancelled, nothing is written.
void watch_page_downloads(GtkShellApp& app, WebKitWebContext* context);

}  // namespace quillmark::shell::platform
