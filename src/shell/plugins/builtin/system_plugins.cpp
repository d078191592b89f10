/*
 * Fills the plugin command table with handlers that answer the page's calls for application
 * identity, clipboard writes and opening URLs. Each handler takes what it needs from the call and
 * gives back a reply or an error, with null JSON as the reply when there is no value to return.
 * The two open commands differ in the argument they read and the rule that judges it; both then
 * hand their verdict to open_checked, which does the opening.
 */
#include "shell/plugins/builtin/system_plugins.h"

#include "common/identity.h"
#include "shell/app.h"
#include "shell/permissions/url_scope.h"

namespace quillmark::shell::plugins {
namespace {

// Hands a checked URL to the system. `with` names another program to open it with; the
// page has no say in that, so it is refused unless absent.
Result<PluginReply> open_checked(const PluginCall& call, std::string_view url_key, bool allowed) {
  // A failure to read the argument returns here, before `allowed` is looked at, so it is reported
  // as such and not as a disallowed URL.
  QM_TRY_ASSIGN(auto url, required_argument<std::string>(call.invoke, url_key));
  if (!argument(call.invoke, "with").is_null()) {
    return Error("opening with a chosen program is not allowed");
  }
  if (!allowed) return Error("URL not allowed to be opened: " + url);
  if (!call.invoke.app) return Error("no application to open the URL");
  QM_TRY(call.invoke.app->opener().open_url(url));
  return PluginReply(Json());
}

}  // namespace

void add_app_commands(PluginTable& table) {
  table["plugin:app|version"] = [](const PluginCall&) -> Result<PluginReply> {
    return PluginReply(Json(std::string(identity::kVersion)));
  };
  table["plugin:app|name"] = [](const PluginCall&) -> Result<PluginReply> {
    return PluginReply(Json(std::string(identity::kProductName)));
  };
  table["plugin:app|identifier"] = [](const PluginCall&) -> Result<PluginReply> {
    return PluginReply(Json(std::string(identity::kIdentifier)));
  };
}

void add_clipboard_commands(PluginTable& table) {
  table["plugin:clipboard-manager|write_text"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto text, required_argument<std::string>(call.invoke, "text"));
    if (!call.invoke.app) return Error("no application for the clipboard");
    QM_TRY(call.invoke.app->clipboard().write_text(text));
    return PluginReply(Json());
  };
}

void add_shell_open_commands(PluginTable& table) {
  table["plugin:shell|open"] = [](const PluginCall& call) -> Result<PluginReply> {
    const Json& path = argument(call.invoke, "path");
    // The type test comes first because get<std::string>() throws on other JSON types; a
    // non-string just leaves the verdict false.
    bool allowed = path.is_string() && permissions::shell_open_allowed(path.get<std::string>());
    return open_checked(call, "path", allowed);
  };
}

void add_opener_commands(PluginTable& table) {
  table["plugin:opener|open_url"] = [](const PluginCall& call) -> Result<PluginReply> {
    const Json& url = argument(call.invoke, "url");
    // The scopes travel with the call, so the same URL can pass for one call and be refused for
    // another.
    bool allowed =
        url.is_string() && permissions::url_in_scopes(call.scopes, url.get<std::string>());
    return open_checked(call, "url", allowed);
  };
}

}  // namespace quillmark::shell::plugins
