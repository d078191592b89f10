#include "shell/app_forwarder.h"

#include <string_view>

#include "common/log.h"

namespace quillmark::shell {
namespace {

constexpr std::string_view kLogTarget = "shell::opener";

}  // namespace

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
  auto opened = app->opener().open_url(url);
  // A command's error text keeps only the outermost message, so the desktop's reason (no
  // web browser, say) is logged here. The query is left out: it carries the sign-in's state.
  if (!opened) {
    const std::string_view address = std::string_view(url).substr(0, url.find('?'));
    log::error(kLogTarget,
               "Failed to open " + std::string(address) + ": " + opened.error().root_cause());
  }
  return opened;
}

void AppForwarder::exit(int code) {
  if (App* app = bound()) app->exit(code);
}

}  // namespace quillmark::shell
