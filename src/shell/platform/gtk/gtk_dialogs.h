#pragma once

#include <functional>
#include <memory>

#include <gtk/gtk.h>

#include "shell/dialogs/dialogs.h"

namespace quillmark::shell::platform {

// Real GTK dialogs, modal to the window that `parent` gives (null: none). Each call runs
// on the main thread in a nested loop; from a worker it hands over and waits.
std::unique_ptr<Dialogs> make_gtk_dialogs(std::function<GtkWindow*()> parent);

}  // namespace quillmark::shell::platform
