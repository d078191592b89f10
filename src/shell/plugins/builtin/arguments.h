#pragma once
// The built-ins' arguments: each command's as one struct, decoded by its field table as the
// page's commands are (shell/ipc/decode_args.h), so a wrongly typed argument is refused with
// "invalid args `<key>` for command `<command>`: <reason>" before the command does anything.
// A std::optional member may be absent or null; members the page sends beyond these are
// ignored.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/json/field_table.h"
#include "common/result.h"
#include "shell/dialogs/dialogs.h"
#include "shell/ipc/invoke.h"

namespace quillmark::shell::plugins {

// A JSON object taken as it is (a store's defaults).
struct JsonObject {
  Json value = Json::object();
};

// A store's autoSave: false for none, true for the default delay, or a delay in milliseconds.
using AutoSave = std::variant<bool, std::uint64_t>;

// The `options` of the file dialogs.
struct FileDialogArgOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::optional<bool> directory;
  std::optional<bool> multiple;
  std::optional<std::vector<FileFilter>> filters;
};

// The `options` of mkdir and remove.
struct RecursiveOption {
  std::optional<bool> recursive;
};

}  // namespace quillmark::shell::plugins

namespace quillmark::json {
template <>
struct JsonRead<shell::plugins::JsonObject> {
  static Result<shell::plugins::JsonObject> read(const Json& value);
};
template <>
struct JsonRead<shell::plugins::AutoSave> {
  static Result<shell::plugins::AutoSave> read(const Json& value);
};
template <>
struct JsonRead<shell::FileFilter> {
  static Result<shell::FileFilter> read(const Json& value);
};
template <>
struct JsonRead<shell::plugins::FileDialogArgOptions> {
  static Result<shell::plugins::FileDialogArgOptions> read(const Json& value);
};
template <>
struct JsonRead<shell::plugins::RecursiveOption> {
  static Result<shell::plugins::RecursiveOption> read(const Json& value);
};
}  // namespace quillmark::json

namespace quillmark::shell::plugins {

// --- app, clipboard, shell, opener

struct TextArgs {
  std::string text;
};
inline const json::FieldTable<TextArgs> kTextArgs{"TextArgs",
                                                  {json::field<&TextArgs::text>("text")}};

// The shell's open (`path`) and the opener's open_url (`url`); `with` names another program to
// open the address with, and any value but null is refused.
struct OpenArgs {
  std::string address;
  std::optional<Json> with;
};
inline const json::FieldTable<OpenArgs> kShellOpenArgs{
    "ShellOpenArgs",
    {json::field<&OpenArgs::address>("path"), json::field<&OpenArgs::with>("with")}};
inline const json::FieldTable<OpenArgs> kOpenUrlArgs{
    "OpenUrlArgs", {json::field<&OpenArgs::address>("url"), json::field<&OpenArgs::with>("with")}};

// --- dialog

// message, confirm and ask; an unknown kind is shown as information.
struct MessageArgs {
  std::optional<std::string> message;
  std::optional<std::string> title;
  std::optional<std::string> kind;
};
inline const json::FieldTable<MessageArgs> kMessageArgs{
    "MessageArgs",
    {json::field<&MessageArgs::message>("message"), json::field<&MessageArgs::title>("title"),
     json::field<&MessageArgs::kind>("kind")}};

// open and save.
struct FileDialogArgs {
  std::optional<FileDialogArgOptions> options;
};
inline const json::FieldTable<FileDialogArgs> kFileDialogArgs{
    "FileDialogArgs", {json::field<&FileDialogArgs::options>("options")}};

// --- fs

struct PathArgs {
  std::string path;
};
inline const json::FieldTable<PathArgs> kPathArgs{"PathArgs",
                                                  {json::field<&PathArgs::path>("path")}};

struct PathWithOptionsArgs {
  std::string path;
  std::optional<RecursiveOption> options;

  bool recursive() const { return options && options->recursive.value_or(false); }
};
inline const json::FieldTable<PathWithOptionsArgs> kPathWithOptionsArgs{
    "PathWithOptionsArgs",
    {json::field<&PathWithOptionsArgs::path>("path"),
     json::field<&PathWithOptionsArgs::options>("options")}};

// rename (`oldPath`, `newPath`) and copy_file (`fromPath`, `toPath`).
struct FromToArgs {
  std::string from;
  std::string to;
};
inline const json::FieldTable<FromToArgs> kRenameArgs{
    "RenameArgs",
    {json::field<&FromToArgs::from>("oldPath"), json::field<&FromToArgs::to>("newPath")}};
inline const json::FieldTable<FromToArgs> kCopyArgs{
    "CopyArgs",
    {json::field<&FromToArgs::from>("fromPath"), json::field<&FromToArgs::to>("toPath")}};

// A missing length truncates to nothing.
struct TruncateArgs {
  std::string path;
  std::optional<std::uint64_t> len;
};
inline const json::FieldTable<TruncateArgs> kTruncateArgs{
    "TruncateArgs",
    {json::field<&TruncateArgs::path>("path"), json::field<&TruncateArgs::len>("len")}};

// write_file and write_text_file carry their content as the raw body; the `options` header
// (JSON text) may ask to append or not to create.
struct WriteOptions {
  std::optional<bool> append;
  std::optional<bool> create;
};
inline const json::FieldTable<WriteOptions> kWriteOptions{
    "WriteFileOptions",
    {json::field<&WriteOptions::append>("append"), json::field<&WriteOptions::create>("create")}};

// The `options` header read as the argument `options`; absent or null, the defaults.
Result<WriteOptions> write_options(const Invoke& invoke);

// --- store and resources

struct StoreLoadArgs {
  std::string path;
  std::optional<JsonObject> defaults;
  std::optional<AutoSave> auto_save;
};
inline const json::FieldTable<StoreLoadArgs> kStoreLoadArgs{
    "StoreLoadArgs",
    {json::field<&StoreLoadArgs::path>("path"), json::field<&StoreLoadArgs::defaults>("defaults"),
     json::field<&StoreLoadArgs::auto_save>("autoSave")}};

struct RidArgs {
  std::uint64_t rid = 0;
};
inline const json::FieldTable<RidArgs> kRidArgs{"RidArgs", {json::field<&RidArgs::rid>("rid")}};

struct RidKeyArgs {
  std::uint64_t rid = 0;
  std::string key;
};
inline const json::FieldTable<RidKeyArgs> kRidKeyArgs{
    "RidKeyArgs", {json::field<&RidKeyArgs::rid>("rid"), json::field<&RidKeyArgs::key>("key")}};

// A missing value sets null.
struct StoreSetArgs {
  std::uint64_t rid = 0;
  std::string key;
  Json value;
};
inline const json::FieldTable<StoreSetArgs> kStoreSetArgs{
    "StoreSetArgs",
    {json::field<&StoreSetArgs::rid>("rid"), json::field<&StoreSetArgs::key>("key"),
     json::field<&StoreSetArgs::value>("value", {}, json::Presence::DefaultWhenMissing)}};

}  // namespace quillmark::shell::plugins
