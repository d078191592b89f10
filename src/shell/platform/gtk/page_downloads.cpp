/*
 * Sends page downloads through the save dialog: the context's signal attaches two handlers to each
 * new download, one to settle its destination and one to log failure. The app travels through the
 * signals as a plain pointer, so it must outlive them.
 */
#include "shell/platform/gtk/page_downloads.h"

#include "common/log.h"
#include "shell/platform/gtk/gtk_app.h"

namespace quillmark::shell::platform {
namespace {

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer data) {
  auto& app = *static_cast<GtkShellApp*>(data);
  FileDialogOptions options;
  options.title = "Save File";
  // Only the name: a page must not choose where its file lands.
  std::string name = std::filesystem::path(suggested_name ? suggested_name : "").filename();
  // A name such as "exports/" has no file part and leaves the dialog without a proposal.
  if (!name.empty()) options.default_path = std::filesystem::path(name);
  auto picked = app.dialogs().save(options);
  if (!picked) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // g_filename_to_uri fails on a relative path.
  auto absolute = std::filesystem::absolute(*picked);
  g_autofree gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // The save dialog has already asked about replacing a file; without this WebKit would fail the
  // download when one exists.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  return TRUE;
}

void on_failed(WebKitDownload*, GError* error, gpointer) {
  // Cancelling in the dialog also ends here and is no failure to log.
  if (error &&
      !g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    log::warn("shell::platform::gtk", std::string("Download failed: ") + error->message);
  }
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), data);
}

}  // namespace

void watch_page_downloads(GtkShellApp& app, WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &app);
}

}  // namespace quillmark::shell::platform
