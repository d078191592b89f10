#pragma once

#include <webkit2/webkit2.h>

namespace quillmark::shell::platform {

class GtkShellApp;

// The web context of the program: the app:// scheme (secure, CORS-enabled) answered from
// the embedded files, downloads, and automation when asked for.
WebKitWebContext* create_web_context(GtkShellApp& app);

// A web view of `context` with the bridge script in its top frame, the IPC handler and
// the navigation policy.
WebKitWebView* create_web_view(GtkShellApp& app, WebKitWebContext* context);

}  // namespace quillmark::shell::platform
