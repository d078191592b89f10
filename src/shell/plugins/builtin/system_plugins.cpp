#include "shell/plugins/builtin/system_plugins.h"

#include "common/identity.h"
#include "shell/app.h"
#include "shell/ipc/decode_args.h"
#include "shell/permissions/url_scope.h"
#include "shell/plugins/builtin/arguments.h"

namespace quillmark::shell::plugins {
namespace {

// Hands a checked URL to the system. `with` names another program to open it with; the
// page has no say in that, so it is refused unless absent.
Result<PluginReply> open_checked(const PluginCall& call, const std::string& url,
                                 const std::optional<Json>& with, bool allowed) {
  if (with) return Error("opening with a chosen program is not allowed");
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
    QM_TRY_ASSIGN(auto args, decode_args(kTextArgs, call.invoke));
    if (!call.invoke.app) return Error("no application for the clipboard");
    QM_TRY(call.invoke.app->clipboard().write_text(args.text));
    return PluginReply(Json());
  };
}

void add_shell_open_commands(PluginTable& table) {
  table["plugin:shell|open"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto args, decode_args(kShellOpenArgs, call.invoke));
    return open_checked(call, args.address, args.with,
                        permissions::shell_open_allowed(args.address));
  };
}

void add_opener_commands(PluginTable& table) {
  table["plugin:opener|open_url"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto args, decode_args(kOpenUrlArgs, call.invoke));
    return open_checked(call, args.address, args.with,
                        permissions::url_in_scopes(call.scopes, args.address));
  };
}

}  // namespace quillmark::shell::plugins
