#include "shell/plugins/builtin/dialog_plugin.h"

#include "common/text/utf8.h"
#include "shell/app.h"
#include "shell/permissions/path_scope.h"
#include "shell/plugins/builtin/granted_paths.h"

namespace quillmark::shell::plugins {
namespace {

MessageKind kind_of(const Json& value) {
  if (value == "warning") return MessageKind::Warning;
  if (value == "error") return MessageKind::Error;
  return MessageKind::Info;
}

std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : ""; }

Result<PluginReply> message_dialog(const PluginCall& call, MessageButtons buttons) {
  if (!call.invoke.app) return Error("no application to show the dialog");
  MessageDialogOptions options;
  options.text = text_of(argument(call.invoke, "message"));
  options.title = text_of(argument(call.invoke, "title"));
  options.kind = kind_of(argument(call.invoke, "kind"));
  options.buttons = buttons;
  return PluginReply(Json(call.invoke.app->dialogs().message(options)));
}

FileDialogOptions file_options(const Json& options) {
  FileDialogOptions out;
  if (!options.is_object()) return out;
  out.title = text_of(options.value("title", Json()));
  if (auto path = options.value("defaultPath", Json()); path.is_string()) {
    out.default_path = path.get<std::string>();
  }
  out.directory = options.value("directory", false);
  out.multiple = options.value("multiple", false);
  for (const auto& filter : options.value("filters", Json::array())) {
    FileFilter entry{text_of(filter.value("name", Json())), {}};
    for (const auto& extension : filter.value("extensions", Json::array())) {
      if (extension.is_string()) entry.extensions.push_back(extension.get<std::string>());
    }
    out.filters.push_back(std::move(entry));
  }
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
    if (!call.invoke.app) return Error("no application to show the dialog");
    auto options = file_options(argument(call.invoke, "options"));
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
    if (!call.invoke.app) return Error("no application to show the dialog");
    auto picked = call.invoke.app->dialogs().save(file_options(argument(call.invoke, "options")));
    if (!picked) return PluginReply(Json());
    QM_TRY_ASSIGN(auto path, picked_path(*picked));
    // The user chose this file: the page may write it for the rest of this run.
    if (auto resolved = permissions::resolve_path(*picked)) grant_path_for_this_run(*resolved);
    return PluginReply(std::move(path));
  };
}

}  // namespace quillmark::shell::plugins
