#include "shell/plugins/builtin/arguments.h"

#include "shell/ipc/args.h"

namespace quillmark::json {

Result<shell::plugins::JsonObject> JsonRead<shell::plugins::JsonObject>::read(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "a map");
  return shell::plugins::JsonObject{value};
}

Result<shell::plugins::AutoSave> JsonRead<shell::plugins::AutoSave>::read(const Json& value) {
  if (value.is_boolean()) return shell::plugins::AutoSave(value.get<bool>());
  if (!value.is_number()) return invalid_type(value, "a boolean or a delay in milliseconds");
  auto delay = JsonRead<std::uint64_t>::read(value);
  if (!delay) return std::move(delay).error();
  return shell::plugins::AutoSave(*delay);
}

Result<shell::FileFilter> JsonRead<shell::FileFilter>::read(const Json& value) {
  static const FieldTable<shell::FileFilter> table{
      "DialogFilter",
      {field<&shell::FileFilter::name>("name"),
       field<&shell::FileFilter::extensions>("extensions")}};
  return read_struct(table, value);
}

Result<shell::plugins::FileDialogArgOptions> JsonRead<shell::plugins::FileDialogArgOptions>::read(
    const Json& value) {
  using Options = shell::plugins::FileDialogArgOptions;
  static const FieldTable<Options> table{
      "FileDialogOptions",
      {field<&Options::title>("title"), field<&Options::default_path>("defaultPath"),
       field<&Options::directory>("directory"), field<&Options::multiple>("multiple"),
       field<&Options::filters>("filters")}};
  return read_struct(table, value);
}

Result<shell::plugins::RecursiveOption> JsonRead<shell::plugins::RecursiveOption>::read(
    const Json& value) {
  using Options = shell::plugins::RecursiveOption;
  static const FieldTable<Options> table{"RecursiveOptions",
                                         {field<&Options::recursive>("recursive")}};
  return read_struct(table, value);
}

}  // namespace quillmark::json

namespace quillmark::shell::plugins {

Result<WriteOptions> write_options(const Invoke& invoke) {
  const std::string* header = invoke.header("options");
  if (header == nullptr) return WriteOptions{};
  const Json value = Json::parse(*header, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return invalid_args(invoke.command, "options", "the options header is not JSON");
  }
  if (value.is_null()) return WriteOptions{};
  auto options = json::read_struct(kWriteOptions, value);
  if (!options) return invalid_args(invoke.command, "options", options.error().outermost());
  return options;
}

}  // namespace quillmark::shell::plugins
