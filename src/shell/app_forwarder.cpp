#include "shell/app_forwarder.h"

namespace quillmark::shell {

bool AppForwarder::message(const MessageDialogOptions& options) {
  App* app = bound();
  return app != nullptr && app->dialogs().message(options);
}

std::optional<std::vector<std::filesystem::path>> AppForwarder::open(
    const FileDialogOptions& options) {
  App* app = bound();
  if (app == nullptr) return std::nullopt;
  return app->dialogs().open(options);
}

std::optional<std::filesystem::path> AppForwarder::save(const FileDialogOptions& options) {
  App* app = bound();
  if (app == nullptr) return std::nullopt;
  return app->dialogs().save(options);
}

Status AppForwarder::open_url(const std::string& url) {
  App* app = bound();
  if (app == nullptr) return Error("no application to open the URL");
  return app->opener().open_url(url);
}

void AppForwarder::exit(int code) {
  if (App* app = bound()) app->exit(code);
}

}  // namespace quillmark::shell
