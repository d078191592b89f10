/*
 * Opens URLs with the desktop's default application and writes text to the clipboard. Both
 * services do their GTK and GLib work inside run_on_main_thread; the opener carries its outcome
 * back in a local string, which relies on that call returning after the work is done.
 */
#include "shell/platform/gtk/desktop_services.h"

#include <gtk/gtk.h>

#include "shell/platform/main_thread.h"

namespace quillmark::shell::platform {
namespace {

class GtkOpener final : public Opener {
 public:
  Status open_url(const std::string& url) override {
    std::string failure;
    run_on_main_thread([&] {
      g_autoptr(GError) error = nullptr;
      if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
        // The text doubles as the failure flag tested below, hence the fallback words when no
        // error was set.
        failure = error ? error->message : "no handler";
        // GLib's words for a desktop without a handler for the scheme (no web browser).
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) {
          const std::string scheme = url.substr(0, url.find(':'));
          failure += " (no application is set to open " + scheme + " addresses)";
        }
      }
    });
    if (!failure.empty()) return Error(failure).context("Failed to open " + url);
    return {};
  }
};

class GtkClipboardText final : public Clipboard {
 public:
  Status write_text(const std::string& text) override {
    run_on_main_thread([&] {
      GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
      gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
      // Null with a count of zero offers all formats for storing. This must come before the store
      // call, which hands the text over.
      gtk_clipboard_set_can_store(clipboard, nullptr, 0);
      gtk_clipboard_store(clipboard);
    });
    return {};
  }
};

}  // namespace

std::unique_ptr<Opener> make_gtk_opener() { return std::make_unique<GtkOpener>(); }
std::unique_ptr<Clipboard> make_gtk_clipboard() { return std::make_unique<GtkClipboardText>(); }

}  // namespace quillmark::shell::platform
