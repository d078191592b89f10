#include "shell/platform/gtk/gtk_app.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common/fatal.h"
#include "common/identity.h"
#include "common/log.h"
#include "shell/app_origin.h"
#include "shell/ipc/envelope.h"
#include "shell/platform/gtk/desktop_services.h"
#include "shell/platform/gtk/gtk_dialogs.h"
#include "shell/platform/gtk/web_view.h"
#include "shell/platform/main_thread.h"

namespace quillmark::shell::platform {
namespace {

constexpr std::string_view kTarget = "shell::platform::gtk";

std::unique_ptr<Dialogs> make_dialogs(std::function<GtkWindow*()> parent) {
  if (const char* dir = std::getenv("QUILLMARK_TEST_DIALOGS"); dir && *dir) {
    // The error code overload keeps a failure to create the folder from throwing.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return make_scripted_dialogs(dir);
  }
  return make_gtk_dialogs(std::move(parent));
}

}  // namespace

Status GtkShellWindow::show() {
  run_on_main_thread([&] {
    gtk_window_deiconify(window_);
    gtk_widget_show(GTK_WIDGET(window_));
  });
  return {};
}

Status GtkShellWindow::set_focus() {
  run_on_main_thread([&] { gtk_window_present(window_); });
  return {};
}

GtkShellApp::GtkShellApp(AppBuilder builder, Context context, RunOptions options)
    : builder_(std::move(builder)), context_(std::move(context)), options_(options) {
  // The parent is looked up when a dialog asks for it, because no window exists yet while the
  // constructor runs.
  dialogs_ = make_dialogs(
      [this]() -> GtkWindow* { return main_window_ ? main_window_->gtk_window() : nullptr; });
  opener_ = make_gtk_opener();
  clipboard_ = make_gtk_clipboard();
}

std::shared_ptr<Window> GtkShellApp::get_window(std::string_view label) {
  // main_window_ stays set after the window is destroyed, so the flag is what hides the dead
  // window from callers.
  if (main_window_gone_ || !main_window_ || main_window_->label() != label) return nullptr;
  return main_window_;
}

void GtkShellApp::exit(int code) {
  // Posting lets other threads call this; it returns before the loop has stopped. Without a loop
  // the code is merely stored.
  post_to_main_thread([this, code] {
    exit_code_ = code;
    if (loop_) g_main_loop_quit(loop_);
  });
}

// Set-up follows the order of the list, and the first failure is fatal. A plugin without a setup
// function is passed over.
void GtkShellApp::start_plugins() {
  for (auto& plugin : builder_.plugins) {
    if (!plugin.setup) continue;
    auto started = plugin.setup(*this);
    if (!started) {
      fatal("error while running Quillmark application: " +
            std::move(started).error().context("plugin " + plugin.name).chain());
    }
  }
}

void GtkShellApp::run_event_loop() {
  // The web context must exist before the posted step runs, as create_main_window passes it to the
  // web view.
  web_context_ = create_web_context(*this);
  loop_ = g_main_loop_new(nullptr, FALSE);
  // The window and the setup hook come once the loop runs, as the configuration asks.
  post_to_main_thread([this] {
    // The window comes first, so the setup hook can already find it through get_window.
    create_main_window();
    run_setup_hook();
  });
  g_main_loop_run(loop_);
  // Worker threads may still be blocked in network waits: end without running destructors.
  log::flush();
  // _exit does not flush the C streams, so buffered output would be lost without these calls.
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(exit_code_);
}

WebKitWebView* GtkShellApp::main_web_view() {
  // This may run before the posted start-up step. The window is then made now, and the later
  // create_main_window finds it and returns.
  if (!main_window_) create_main_window();
  return main_window_ ? main_window_->web_view() : nullptr;
}

void GtkShellApp::create_main_window() {
  if (main_window_) return;
  const WindowConfig* config = context_.config.window(identity::kMainWindowLabel);
  if (!config || !config->create) return;

  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_window_set_title(window, config->title.c_str());
  gtk_window_set_default_size(window, static_cast<gint>(config->width),
                              static_cast<gint>(config->height));
  GdkGeometry geometry{};
  int hints = 0;
  if (config->min_width || config->min_height) {
    geometry.min_width = static_cast<gint>(config->min_width.value_or(0));
    geometry.min_height = static_cast<gint>(config->min_height.value_or(0));
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (config->max_width || config->max_height) {
    geometry.max_width = static_cast<gint>(config->max_width.value_or(G_MAXSHORT));
    geometry.max_height = static_cast<gint>(config->max_height.value_or(G_MAXSHORT));
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints) {
    gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
  }
  if (config->center) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  } else if (config->x && config->y) {
    gtk_window_move(window, static_cast<gint>(*config->x), static_cast<gint>(*config->y));
  }
  gtk_window_set_resizable(window, config->resizable);
  gtk_window_set_decorated(window, config->decorations);
  gtk_window_set_deletable(window, config->closable);
  gtk_window_set_keep_above(window, config->always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config->skip_taskbar);

  const Icon& icon = context_.default_window_icon;
  if (icon.rgba.size() == std::size_t{icon.width} * icon.height * 4 && icon.width > 0) {
    g_autoptr(GdkPixbuf) pixbuf = gdk_pixbuf_new_from_data(
        icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
        static_cast<int>(icon.height), static_cast<int>(icon.width * 4), nullptr, nullptr);
    gtk_window_set_icon(window, pixbuf);
  }

  WebKitWebView* web_view = create_web_view(*this, web_context_);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
  main_window_ = std::make_shared<GtkShellWindow>(config->label, window, web_view);
  g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete_event), this);
  g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), this);
  // The page's window.close() and an automation session's "Close Window" end up here: they
  // ask the window to close as its close button does, so the close-time save runs.
  g_signal_connect_swapped(web_view, "close", G_CALLBACK(gtk_window_close), window);

  std::string page = std::string(kAppOrigin) + "/";
  if (config->url != "index.html") page += config->url;
  webkit_web_view_load_uri(web_view, page.c_str());

  if (config->maximized) gtk_window_maximize(window);
  if (config->fullscreen) gtk_window_fullscreen(window);
  if (config->visible) {
    gtk_widget_show_all(widget);
    if (config->focus) gtk_window_present(window);
  }
}

void GtkShellApp::run_setup_hook() {
  if (builder_.setup) builder_.setup(*this);
  // The flag is set before the replay, so a close request sent below is no longer held back by
  // on_delete_event. The waiting calls are moved out first, so the loop walks a list of its own,
  // and they are routed in the order they arrived.
  setup_done_ = true;
  auto waiting = std::move(waiting_calls_);
  waiting_calls_.clear();
  for (auto& invoke : waiting) route(std::move(invoke));
  if (close_requested_during_setup_ && main_window_) gtk_window_close(main_window_->gtk_window());
}

void GtkShellApp::receive_call(WebKitWebView* web_view, Invoke invoke) {
  const char* uri = webkit_web_view_get_uri(web_view);
  // Address and label come from the web view and the window, not from the message, so the page
  // cannot choose them. shared_from_this lets the call keep the app alive, which requires the app
  // to be held by a shared_ptr.
  invoke.origin_url = uri ? uri : "";
  invoke.webview_label = main_window_ ? main_window_->label() : "";
  invoke.app = shared_from_this();
  if (!main_window_ || main_window_->web_view() != web_view ||
      !ipc::is_app_page(invoke.origin_url)) {
    log::warn(kTarget, "Refused an IPC call from a page outside the application");
    invoke.responder.reject(ipc::foreign_page_refusal());
    return;
  }
  // The origin was checked before this point, so a foreign page is refused at once and does not
  // wait in the queue.
  if (!setup_done_) {
    waiting_calls_.push_back(std::move(invoke));
    return;
  }
  route(std::move(invoke));
}

void GtkShellApp::route(Invoke invoke) {
  if (is_plugin_command(invoke.command) && builder_.plugin_route) {
    builder_.plugin_route(std::move(invoke));
    return;
  }
  // Both copies are made before the invoke is moved away, because a rejection still needs them. A
  // plugin command without a plugin route skips the handler and is rejected; a handler that
  // returns false leads to the same answer.
  auto responder = invoke.responder;
  std::string name = invoke.command;
  if (is_plugin_command(name) || !builder_.invoke_handler ||
      !builder_.invoke_handler(std::move(invoke))) {
    responder.reject(command_not_found(name));
  }
}

void GtkShellApp::emit(GtkShellWindow& window, WindowEventKind kind) {
  WindowEvent event{kind};
  for (auto& listener : builder_.window_listeners) listener(*this, window, event);
}

gboolean GtkShellApp::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  auto* app = static_cast<GtkShellApp*>(self);
  if (!app->setup_done_) {
    // No close request is handled before start-up has finished; it is replayed after.
    app->close_requested_during_setup_ = true;
    // TRUE stops GTK from destroying the window. FALSE, below, lets it go on, after the
    // CloseRequested listeners have returned.
    return TRUE;
  }
  if (app->main_window_) app->emit(*app->main_window_, WindowEventKind::CloseRequested);
  return FALSE;
}

void GtkShellApp::on_destroy(GtkWidget*, gpointer self) {
  auto* app = static_cast<GtkShellApp*>(self);
  // The listeners run before the flag is set, so get_window still finds the window while they
  // handle Destroyed.
  if (app->main_window_) app->emit(*app->main_window_, WindowEventKind::Destroyed);
  app->main_window_gone_ = true;
  // The program has one window: closing it ends the program.
  if (app->loop_) g_main_loop_quit(app->loop_);
}

}  // namespace quillmark::shell::platform
