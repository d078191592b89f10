#include "shell/plugins/builtin/dialog_plugin.h"

#include "common/text/utf8.h"
#include "shell/app.h"
#include "shell/ipc/decode_args.h"
#include "shell/permissions/path_scope.h"
#include "shell/plugins/builtin/arguments.h"
#include "shell/plugins/builtin/granted_paths.h"

namespace quillmark::shell::plugins {
namespace {

MessageKind kind_of(const std::optional<std::string>& kind) {
  if (kind == "warning") return MessageKind::Warning;
  if (kind == "error") return MessageKind::Error;
  return MessageKind::Info;
}

Result<PluginReply> message_dialog(const PluginCall& call, MessageButtons buttons) {
  QM_TRY_ASSIGN(auto args, decode_args(kMessageArgs, call.invoke));
  if (!call.invoke.app) return Error("no application to show the dialog");
  MessageDialogOptions options;
  options.text = args.message.value_or("");
  options.title = args.title.value_or("");
  options.kind = kind_of(args.kind);
  options.buttons = buttons;
  return PluginReply(Json(call.invoke.app->dialogs().message(options)));
}

Result<FileDialogOptions> file_options(const Invoke& invoke) {
  QM_TRY_ASSIGN(auto args, decode_args(kFileDialogArgs, invoke));
  FileDialogOptions out;
  if (!args.options) return out;
  auto& options = *args.options;
  out.title = options.title.value_or("");
  if (options.default_path) out.default_path = *options.default_path;
  out.directory = options.directory.value_or(false);
  out.multiple = options.multiple.value_or(false);
  if (options.filters) out.filters = std::move(*options.filters);
  return out;
}

// A picked path goes back to the page to be used again (read, written), where an altered one
// would name another file: one that is not UTF-8 is refused rather than mended.
Result<Json> picked_path(const std::filesystem::path& path) {
  if (!text::is_valid_utf8(path.native())) {
    return Error(
        "the chosen file's path is not UTF-8 text, so it cannot be handed to the page as "
        "it is: " +
        text::to_valid_utf8(path.native()));
  }
  return Json(path.native());
}

}  // namespace

void add_dialog_commands(PluginTable& table) {
  table["plugin:dialog|message"] = [](const PluginCall& call) {
    return message_dialog(call, MessageButtons::Ok);
  };
  table["plugin:dialog|confirm"] = [](const PluginCall& call) {
    return message_dialog(call, MessageButtons::OkCancel);
  };
  table["plugin:dialog|ask"] = table["plugin:dialog|confirm"];

  table["plugin:dialog|open"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto options, file_options(call.invoke));
    if (!call.invoke.app) return Error("no application to show the dialog");
    auto picked = call.invoke.app->dialogs().open(options);
    if (!picked || picked->empty()) return PluginReply(Json());
    if (!options.multiple) {
      QM_TRY_ASSIGN(auto path, picked_path(picked->front()));
      return PluginReply(std::move(path));
    }
    Json paths = Json::array();
    for (const auto& path : *picked) {
      QM_TRY_ASSIGN(auto text, picked_path(path));
      paths.push_back(std::move(text));
    }
    return PluginReply(std::move(paths));
  };

  table["plugin:dialog|save"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto options, file_options(call.invoke));
    if (!call.invoke.app) return Error("no application to show the dialog");
    auto picked = call.invoke.app->dialogs().save(options);
    if (!picked) return PluginReply(Json());
    QM_TRY_ASSIGN(auto path, picked_path(*picked));
    // The user chose this file: the page may write it for the rest of this run.
    if (auto resolved = permissions::resolve_path(*picked)) grant_path_for_this_run(*resolved);
    return PluginReply(std::move(path));
  };
}

}  // namespace quillmark::shell::plugins
