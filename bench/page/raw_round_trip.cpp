// The bridge floor: WebKit's own script-message round trip, in a window of its own with
// nothing else, whose native handler replies at once with a fixed text. The page times it
// with bench/page/round_trips.js, as the page benchmark times the program's bridge, and
// the program prints the per-call times (milliseconds) as one JSON array and ends. Timing
// starts `settle` milliseconds after the page has loaded, once the web process has settled.
//
//   raw_round_trip ROUND_TRIPS_JS [samples=60] [batch=25] [settle=500]

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The size of a real call and of the program's reply to an unknown command.
constexpr const char* kMessage =
    "0000000000000000000000000000000000000000000000000000000000000000"
    "{\"cmd\":\"no_such_command\",\"headers\":{},\"payload\":{}}";
constexpr const char* kReply = "{\"ok\":false,\"error\":\"Command no_such_command not found\"}";

gboolean on_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                 gpointer) {
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(message), kReply);
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

void on_result(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer loop) {
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::printf("%s\n", text);
  std::fflush(stdout);
  g_free(text);
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: raw_round_trip ROUND_TRIPS_JS [samples] [batch]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream timing;
  timing << in.rdbuf();
  int samples = argc > 2 ? std::atoi(argv[2]) : 60;
  int batch = argc > 3 ? std::atoi(argv[3]) : 25;
  int settle_ms = argc > 4 ? std::atoi(argv[4]) : 500;

  gtk_init(&argc, &argv);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::floor", G_CALLBACK(on_call),
                   nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "floor", nullptr);
  g_signal_connect(content, "script-message-received::result", G_CALLBACK(on_result), loop);
  webkit_user_content_manager_register_script_message_handler(content, "result");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);

  std::string page = "<!DOCTYPE html><html><body><script>" + timing.str() +
                     "\nconst post = window.webkit.messageHandlers.floor;\n"
                     "setTimeout(() => roundTrips(() => post.postMessage('" +
                     std::string(kMessage) + "'), " + std::to_string(samples) + ", " +
                     std::to_string(batch) +
                     ").then((times) => window.webkit.messageHandlers.result.postMessage("
                     "JSON.stringify(times))), " +
                     std::to_string(settle_ms) + ");\n</script></body></html>";
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "http://localhost/");
  g_main_loop_run(loop);
  return 0;
}
