#include "shell/platform/gtk/web_view.h"

#include <libsoup/soup.h>

#include <memory>

#include "common/log.h"
#include "common/paths.h"
#include "common/runtime.h"
#include "shell/app_origin.h"
#include "shell/assets/serve.h"
#include "shell/ipc/bridge_script.h"
#include "shell/ipc/envelope.h"
#include "shell/navigation/navigation_policy.h"
#include "shell/platform/gtk/gtk_app.h"
#include "shell/platform/gtk/page_downloads.h"
#include "shell/platform/gtk/page_scripts/app_cookies_js.h"
#include "shell/platform/main_thread.h"

namespace quillmark::shell::platform {
namespace {

constexpr std::string_view kTarget = "shell::platform::gtk";

// Shown when the program was built without a front-end table (tests of the shell alone).
constexpr std::string_view kPlaceholderPage =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Quillmark</title>"
    "</head><body><h1>Quillmark</h1></body></html>";

// --- app:// -----------------------------------------------------------------------------

void finish_request(WebKitURISchemeRequest* request, const assets::AssetResponse& answer) {
  // g_bytes_new copies the body, so `answer` may go away while WebKit is still reading the stream.
  g_autoptr(GBytes) bytes = g_bytes_new(answer.body.data(), answer.body.size());
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(answer.body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers) {
    // The response keeps its content type apart from the header list, so it is set here as well as
    // appended below. Header names are compared without regard to case.
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
}

// Without a front-end table every URI gets the placeholder with status 200, under the same
// security policy as real assets. The function touches no WebKit object, which lets on_app_request
// run it on a runtime thread.
Result<assets::AssetResponse> answer_request(const Context& context, const std::string& uri) {
  if (!context.assets) {
    return assets::AssetResponse{200,
                                 {{"Access-Control-Allow-Origin", std::string(kAppOrigin)},
                                  {"Content-Type", "text/html"},
                                  {"Content-Security-Policy", context.config.security.csp}},
                                 {kPlaceholderPage.begin(), kPlaceholderPage.end()}};
  }
  return assets::serve_asset(*context.assets, uri, kAppOrigin, context.config.security.csp);
}

void on_app_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<GtkShellApp*>(data);
  WebKitWebView* requester = webkit_uri_scheme_request_get_web_view(request);
  // Another view that shares this context is refused before any asset is looked up.
  if (requester != app.main_web_view()) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED,
                                                  "only the main window is served");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  // Decompressing the larger files takes a moment: do it off the main thread. The request
  // is held by hand across the threads so that its last reference goes on the main thread.
  g_object_ref(request);
  // Copied because the string belongs to the request, which the runtime thread must not touch.
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  // Borrowed, not copied: the app has to live until the spawned task has used it.
  const Context* context = &app.context();
  runtime::spawn([request, uri, context] {
    auto answer = answer_request(*context, uri);
    post_to_main_thread([request, answer = std::move(answer)]() mutable {
      if (answer) {
        finish_request(request, answer.value());
      } else {
        // The log gets the whole chain of causes, WebKit only the outermost message.
        log::error(kTarget, answer.error().chain());
        g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                                                      answer.error().outermost().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
      }
      // Balances the g_object_ref taken before the spawn, after either outcome.
      g_object_unref(request);
    });
  });
}

// --- automation ---------------------------------------------------------------------------

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  // Gives the session the application's one main view instead of a new one. WebKit requires a view
  // built with "is-controlled-by-automation", which create_web_view sets when automation is on.
  return static_cast<GtkShellApp*>(data)->main_web_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Quillmark");
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

// --- IPC ----------------------------------------------------------------------------------

// Runs `task` at once on the main thread, else posts it there: an answer given on the main
// thread (a refusal, an unknown command) goes out without another turn of the loop.
template <class Task>
void on_main_thread_now_or_later(Task&& task) {
  if (on_main_thread()) {
    task();
  } else {
    post_to_main_thread(std::forward<Task>(task));
  }
}

// Made once per start; only the top frame's bridge script knows it.
const std::string& call_key() {
  // Filled on the first call and then kept, so the key written into the bridge script and the key
  // that on_call checks are the same.
  static const std::string key = ipc::make_call_key();
  return key;
}

// The page's pending reply. WebKit objects are touched on the main thread only. A call
// whose answer never comes (its task ended without one) still settles the page's promise.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* js;
  // Set by the first send, after which further answers are dropped, since a script message takes
  // one reply. The destructor reads it when no other owner is left.
  bool sent = false;

  // Takes its own references because the answer may come long after the signal handler has
  // returned.
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), js(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    // The members are copied into locals because the posted task can run after this object is
    // gone; capturing `this` would leave it with a dangling pointer.
    auto* r = reply;
    auto* c = js;
    bool answered = sent;
    on_main_thread_now_or_later([r, c, answered] {
      // The fallback answer has to go out before the two references below are released.
      if (!answered) {
        send_value(r, c, ipc::encode_error_reply("the command ended without an answer"));
      }
      webkit_script_message_reply_unref(r);
      g_object_unref(c);
    });
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Must run on the main thread, as it hands a value to WebKit.
  void send(const std::string& envelope) {
    if (sent) return;
    sent = true;
    send_value(reply, js, envelope);
  }

  static void send_value(WebKitScriptMessageReply* reply, JSCContext* js,
                         const std::string& envelope) {
    g_autoptr(JSCValue) value = jsc_value_new_string(js, envelope.c_str());
    webkit_script_message_reply_return_value(reply, value);
  }
};

gboolean on_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                 gpointer data) {
  auto& app = *static_cast<GtkShellApp*>(data);
  // Created before the first check so that each early return below can answer the page through it.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  if (!jsc_value_is_string(message)) {
    pending->send(ipc::encode_error_reply("malformed IPC message"));
    return TRUE;
  }
  g_autofree char* text = jsc_value_to_string(message);
  // The key is checked and removed before parsing, so a message without it reaches neither the
  // parser nor a command.
  auto body = ipc::strip_call_key(text, call_key());
  if (!body) {
    log::warn(kTarget, "Refused an IPC call from a frame other than the application's top frame");
    pending->send(ipc::encode_error_reply(body.error().outermost()));
    return TRUE;
  }
  auto call = ipc::parse_call_message(*body);
  if (!call) {
    pending->send(ipc::encode_error_reply(call.error().outermost()));
    return TRUE;
  }

  Invoke invoke;
  invoke.command = std::move(call->command);
  invoke.payload = std::move(call->payload);
  invoke.headers = std::move(call->headers);
  // The envelope is written where the answer comes from (a runtime thread, mostly), so the
  // main thread only hands it to WebKit.
  invoke.responder = Responder([pending](InvokeResponse response) {
    // The responder's copy of `pending` keeps the reply open while the command runs. If the
    // responder is dropped unused, the last copy goes with it and the destructor reports the
    // missing answer to the page.
    on_main_thread_now_or_later(
        [pending, envelope = ipc::encode_reply(response)] { pending->send(envelope); });
  });
  // The signal does not say which view sent the message, so the call is credited to the main one.
  app.receive_call(app.main_web_view(), std::move(invoke));
  // TRUE claims the message; the reply itself may still be on its way.
  return TRUE;
}

// --- navigation ---------------------------------------------------------------------------

void refuse_navigation(const std::string& url) {
  log::warn(kTarget, "Refused to navigate to " + url);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  auto& app = *static_cast<GtkShellApp*>(data);
  // Responses are judged once their headers are known, so this branch can weigh the MIME type; the
  // other two decision types are judged by URL alone.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    const char* uri =
        webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    std::string url = uri ? uri : "";
    switch (decide_response(url,
                            webkit_response_policy_decision_is_main_frame_main_resource(response),
                            webkit_response_policy_decision_is_mime_type_supported(response))) {
      case ResponseDecision::Show:
        // FALSE leaves the decision to WebKit, which goes on to load the response.
        return FALSE;
      case ResponseDecision::Download:
        // Turns the load into a download, which then raises "download-started" and reaches the
        // save dialog.
        webkit_policy_decision_download(decision);
        return TRUE;
      case ResponseDecision::Refuse:
        webkit_policy_decision_ignore(decision);
        refuse_navigation(url);
        return TRUE;
    }
    return FALSE;
  }
  // The two remaining types, a navigation and a new window, share this decision class.
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string url = uri ? uri : "";
  auto verdict = decide_navigation(url);
  // Being allowed is enough only for a navigation in place. An allowed URL that asks for a new
  // window goes on to the ignore below and matches neither branch after it, so nothing opens and
  // nothing is logged.
  if (verdict == NavigationDecision::Allow &&
      type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  if (verdict == NavigationDecision::OpenExternally) {
    // Runs on a runtime thread so that launching the other program does not hold up the page;
    // `url` is copied because the handler returns first.
    runtime::spawn([&app, url] {
      if (auto opened = app.opener().open_url(url); !opened) {
        log::warn(kTarget, opened.error().chain());
      }
    });
  } else if (verdict == NavigationDecision::Refuse) {
    refuse_navigation(url);
  }
  return TRUE;
}

}  // namespace

WebKitWebContext* create_web_context(GtkShellApp& app) {
  std::string data_dir, cache_dir;
  // If a directory cannot be found its string stays empty and null is passed, which leaves the
  // location to WebKit's default.
  if (auto dir = paths::app_data_dir()) data_dir = (dir.value() / "webview").string();
  if (auto dir = paths::app_cache_dir()) cache_dir = (dir.value() / "webview").string();
  g_autoptr(WebKitWebsiteDataManager) data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.empty() ? nullptr : data_dir.c_str(), "base-cache-directory",
      cache_dir.empty() ? nullptr : cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);

  // Registered before any view exists, so the first page load already finds the scheme. The last
  // null means that nothing is freed for `app`.
  webkit_web_context_register_uri_scheme(context, "app", on_app_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");

  watch_page_downloads(app, context);

  if (app.automation()) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &app);
  }
  return context;
}

WebKitWebView* create_web_view(GtkShellApp& app, WebKitWebContext* context) {
  // The view takes its own reference to the manager, so this one may end with the function.
  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  // The bridge first: the page scripts build on window.__QUILLMARK_INTERNALS__.
  std::string bridge = ipc::bridge_script(call_key());
  // These views borrow their text from `bridge` and the context, which must stay alive through the
  // loop. WebKit runs the scripts in the order they are added.
  std::vector<std::string_view> scripts{bridge, kAppCookieScript};
  scripts.insert(scripts.end(), app.context().page_scripts.begin(),
                 app.context().page_scripts.end());
  for (std::string_view text : scripts) {
    // The std::string supplies the terminating zero that a string_view lacks. Injecting at
    // document start puts the scripts ahead of the page's own, and the top-frame limit keeps the
    // call key out of embedded frames.
    g_autoptr(WebKitUserScript) script =
        webkit_user_script_new(std::string(text).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
  }
  std::string signal =
      "script-message-with-reply-received::" + std::string(ipc::kMessageHandlerName);
  // Connected before the handler is registered, so no message can arrive unheard. The signal's
  // detail must equal the registered name.
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_call), &app);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, std::string(ipc::kMessageHandlerName).c_str(), nullptr);

  // The context, the content manager and the automation flag can be set only during construction,
  // hence g_object_new.
  auto* web_view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                   "is-controlled-by-automation", app.automation() ? TRUE : FALSE, nullptr));

  WebKitSettings* settings = webkit_web_view_get_settings(web_view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), &app);
  // The new widget carries a floating reference, which the container it is added to takes over.
  return web_view;
}

}  // namespace quillmark::shell::platform
