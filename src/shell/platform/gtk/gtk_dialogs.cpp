#include "shell/platform/gtk/gtk_dialogs.h"

#include "shell/platform/main_thread.h"

namespace quillmark::shell::platform {
namespace {

GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning:
      return GTK_MESSAGE_WARNING;
    case MessageKind::Error:
      return GTK_MESSAGE_ERROR;
    case MessageKind::Info:
      break;
  }
  return GTK_MESSAGE_INFO;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      // GTK matches whole names against a glob: "md" becomes "*.md", while "*" stays as it is,
      // since "*.*" would hide names without a dot.
      std::string pattern = extension == "*" ? "*" : "*." + extension;
      gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    }
    // The chooser takes over the filter's floating reference, so nothing is released here.
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

class GtkDialogs final : public Dialogs {
 public:
  explicit GtkDialogs(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  bool message(const MessageDialogOptions& options) override {
    bool accepted = false;
    run_on_main_thread([&] {
      // The text is passed as the argument of "%s" because GTK reads this parameter as a printf
      // format; a "%" in the message would otherwise be taken for a directive.
      GtkWidget* dialog = gtk_message_dialog_new(
          parent_(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
          message_type(options.kind),
          options.buttons == MessageButtons::Ok ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
          options.text.c_str());
      gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
      gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
      // Escape or closing the window gives another response than OK and so counts as not accepted.
      // The run only hides nothing and frees nothing, hence the destroy after it.
      accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
      gtk_widget_destroy(dialog);
    });
    // With a single OK button there is nothing to decline, so even Escape yields true; with OK and
    // Cancel the answer is what the user chose.
    return options.buttons == MessageButtons::Ok || accepted;
  }

  std::optional<std::vector<std::filesystem::path>> open(
      const FileDialogOptions& options) override {
    std::optional<std::vector<std::filesystem::path>> picked;
    run_on_main_thread([&] {
      auto action =
          options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
      g_autoptr(GtkFileChooserNative) chooser =
          gtk_file_chooser_native_new(options.title.c_str(), parent_(), action, nullptr, nullptr);
      GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
      gtk_file_chooser_set_select_multiple(files, options.multiple);
      add_filters(files, options.filters);
      if (options.default_path) {
        // A folder opens as it is; a file path opens its folder with the file selected.
        const auto& path = *options.default_path;
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
          gtk_file_chooser_set_current_folder(files, path.c_str());
        } else if (path.is_absolute()) {
          gtk_file_chooser_set_filename(files, path.c_str());
        }
      }
      if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        std::vector<std::filesystem::path> paths;
        // As gtk_file_chooser_get_filenames would: a file with no local path is left out.
        g_autoslist(GFile) picked_files = gtk_file_chooser_get_files(files);
        for (GSList* item = picked_files; item; item = item->next) {
          g_autofree char* path = g_file_get_path(G_FILE(item->data));
          if (path) paths.emplace_back(path);
        }
        if (!paths.empty()) picked = std::move(paths);
      }
    });
    return picked;
  }

  std::optional<std::filesystem::path> save(const FileDialogOptions& options) override {
    std::optional<std::filesystem::path> picked;
    run_on_main_thread([&] {
      g_autoptr(GtkFileChooserNative) chooser = gtk_file_chooser_native_new(
          options.title.c_str(), parent_(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
      GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
      gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
      add_filters(files, options.filters);
      if (options.default_path) {
        const auto& path = *options.default_path;
        // "/docs/a.md" opens "/docs" and proposes "a.md"; a bare "a.md" only proposes the name.
        if (path.has_parent_path() && path.is_absolute()) {
          gtk_file_chooser_set_current_folder(files, path.parent_path().c_str());
        }
        if (path.has_filename()) gtk_file_chooser_set_current_name(files, path.filename().c_str());
      }
      if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        g_autofree char* name = gtk_file_chooser_get_filename(files);
        if (name) picked = std::filesystem::path(name);
      }
    });
    return picked;
  }

 private:
  // Called anew for each dialog, inside the task and so on the main thread.
  std::function<GtkWindow*()> parent_;
};

}  // namespace

std::unique_ptr<Dialogs> make_gtk_dialogs(std::function<GtkWindow*()> parent) {
  return std::make_unique<GtkDialogs>(std::move(parent));
}

}  // namespace quillmark::shell::platform
