#pragma once
// The App's dialogs, opener and exit for the areas the start-up wiring sets up before the
// App exists. Each call goes to the App that `bind` named; the wiring binds it in the
// setup hook, before any call is served. Unbound, a dialog is answered as cancelled, an
// address is not opened and an exit does nothing. An address that the App fails to open is
// logged with the desktop's reason.

#include <atomic>

#include "shell/app.h"

namespace quillmark::shell {

class AppForwarder final : public Dialogs, public Opener {
 public:
  void bind(App& app) { app_.store(&app, std::memory_order_release); }

  bool message(const MessageDialogOptions& options) override;
  std::optional<std::vector<std::filesystem::path>> open(const FileDialogOptions& options) override;
  std::optional<std::filesystem::path> save(const FileDialogOptions& options) override;
  Status open_url(const std::string& url) override;
  // Ends the event loop and the process with `code` (App::exit).
  void exit(int code);

 private:
  App* bound() const { return app_.load(std::memory_order_acquire); }

  std::atomic<App*> app_ = nullptr;
};

}  // namespace quillmark::shell
