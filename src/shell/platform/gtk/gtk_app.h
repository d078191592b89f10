#pragma once
// The GTK application: one GtkWindow per configured window with a WebKit web view showing
// app://localhost/, the IPC bridge, dialogs, opener and clipboard.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <vector>

#include "shell/app.h"
#include "shell/builder.h"
#include "shell/context/context.h"
#include "shell/platform/run_app.h"

namespace quillmark::shell::platform {

class GtkShellWindow final : public Window {
 public:
  GtkShellWindow(std::string label, GtkWindow* window, WebKitWebView* web_view)
      : label_(std::move(label)), window_(window), web_view_(web_view) {}

  std::string label() const override { return label_; }
  Status show() override;
  Status set_focus() override;

  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* web_view() const { return web_view_; }

 private:
  std::string label_;
  GtkWindow* window_;
  WebKitWebView* web_view_;
};

class GtkShellApp final : public App, public std::enable_shared_from_this<GtkShellApp> {
 public:
  GtkShellApp(AppBuilder builder, Context context, RunOptions options);

  const Context& context() const override { return context_; }
  Dialogs& dialogs() override { return *dialogs_; }
  Opener& opener() override { return *opener_; }
  Clipboard& clipboard() override { return *clipboard_; }
  std::shared_ptr<Window> get_window(std::string_view label) override;
  void exit(int code) override;

  // The build step: starts the plugins in registration order.
  void start_plugins();
  // The event loop; ends the process when it stops.
  [[noreturn]] void run_event_loop();

  // The main window's web view, created on first use (an automation session may ask for
  // it before the loop has created the window).
  WebKitWebView* main_web_view();
  bool automation() const { return options_.automation; }

  // One call from the page of `web_view`.
  void receive_call(WebKitWebView* web_view, Invoke invoke);

 private:
  void create_main_window();
  void run_setup_hook();
  void route(Invoke invoke);
  void emit(GtkShellWindow& window, WindowEventKind kind);

  static gboolean on_delete_event(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_destroy(GtkWidget* widget, gpointer self);

  AppBuilder builder_;
  Context context_;
  RunOptions options_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<Opener> opener_;
  std::unique_ptr<Clipboard> clipboard_;

  WebKitWebContext* web_context_ = nullptr;
  std::shared_ptr<GtkShellWindow> main_window_;
  GMainLoop* loop_ = nullptr;
  int exit_code_ = 0;
  std::atomic<bool> main_window_gone_ = false;  // destroyed: no longer handed out

  // Until the setup hook returns, calls wait here and a close request is remembered.
  bool setup_done_ = false;
  std::vector<Invoke> waiting_calls_;
  bool close_requested_during_setup_ = false;
};

}  // namespace quillmark::shell::platform
