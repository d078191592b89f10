#include "shell/plugins/builtin/router_fixture.h"

namespace quillmark::shell::plugins {
namespace {

TEST_F(RouterTest, GateRefusesWhatIsNotGranted) {
  // Three reasons to be refused: the command is not granted at all, the caller's last field is
  // false, or its labels match no grant. The version command itself is granted, as the line after
  // the loop shows.
  const std::pair<const char*, permissions::Caller> refused[] = {
      {"plugin:clipboard-manager|read_text", {"main", "main", true}},
      {"plugin:window|close", {"main", "main", true}},
      {"plugin:app|version", {"main", "main", false}},
      {"plugin:app|version", {"other", "other", true}},
  };
  for (const auto& [command, caller] : refused) {
    auto response = call(command, Json::object(), {}, caller);
    EXPECT_EQ(response.kind, InvokeResponse::Kind::Error);
    EXPECT_EQ(response.text, std::string("Command ") + command + " not allowed by ACL");
  }
  EXPECT_EQ(call("plugin:app|version", Json::object()).text, "\"0.1.31\"");
}

TEST_F(RouterTest, ReadsInsideTheDataFolderOnly) {
  auto inside = call("plugin:fs|read_text_file",
                     Json{{"path", (data_ / "files/documents/design.json").string()}});
  ASSERT_EQ(inside.kind, InvokeResponse::Kind::Bytes);
  EXPECT_EQ(std::string(inside.bytes.begin(), inside.bytes.end()), "{\"a\":1}");

  // Both spellings lead to the same file in the home. The error repeats the path as it was sent,
  // with its ".." still in place.
  for (const auto& path : {home_ / ".bashrc", data_ / "../../../.bashrc"}) {
    auto outside = call("plugin:fs|read_text_file", Json{{"path", path.string()}});
    EXPECT_EQ(outside.kind, InvokeResponse::Kind::Error);
    EXPECT_EQ(outside.text, "forbidden path: " + path.string());
  }
}

TEST_F(RouterTest, SavePickMakesThatFileWritableForThisRun) {
  auto target = home_ / "Documents/my design.excalidraw";
  fs::create_directories(target.parent_path());
  Bytes body{'h', 'i'};
  // Header values are percent-encoded, so %20 stands for the space in the file's name; the payload
  // is taken up by the body.
  Headers headers = {{"path", (home_ / "Documents/my%20design.excalidraw").string()},
                     {"options", "{}"}};
  // The same call is made again after the dialog, so the pick is the only thing that can explain
  // the different outcome.
  auto before = call("plugin:fs|write_text_file", body, headers);
  EXPECT_EQ(before.kind, InvokeResponse::Kind::Error);
  EXPECT_FALSE(fs::exists(target));

  // The scripted dialog answers with this path, whatever default the page suggests.
  answer_dialogs(target.string() + "\n");
  auto picked =
      call("plugin:dialog|save",
           Json{{"options", {{"title", "Save Excalidraw Design"}, {"defaultPath", "x"}}}});
  EXPECT_EQ(picked.text, Json(target.string()).dump());

  auto after = call("plugin:fs|write_text_file", body, headers);
  EXPECT_EQ(after.kind, InvokeResponse::Kind::Json) << after.text;
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hi");

  // A pick adds to the scopes and does not replace them: the data folder stays writable.
  auto inside = call("plugin:fs|write_text_file", body,
                     {{"path", (data_ / "files/documents/new.excalidraw").string()}});
  EXPECT_EQ(inside.kind, InvokeResponse::Kind::Json) << inside.text;
}

TEST_F(RouterTest, OpenersCheckTheAddress) {
  EXPECT_EQ(call("plugin:shell|open", Json{{"path", "https://example.com"}}).text, "null");
  EXPECT_EQ(call("plugin:opener|open_url", Json{{"url", "mailto:a@b.c"}}).text, "null");
  const Json refused[] = {
      Json{{"path", "https://a"}},
      Json{{"path", "file:///etc/passwd"}},
      Json{{"path", "javascript:alert(1)"}},
      Json{{"path", "https://example.com"}, {"with", "firefox"}},
  };
  for (const auto& args : refused) {
    EXPECT_EQ(call("plugin:shell|open", args).kind, InvokeResponse::Kind::Error) << args.dump();
  }
  EXPECT_EQ(call("plugin:opener|open_url", Json{{"url", "file:///etc/passwd"}}).kind,
            InvokeResponse::Kind::Error);
  // Comparing the full list shows that none of the refused addresses reached the opener.
  EXPECT_EQ(app_->opened, (std::vector<std::string>{"https://example.com", "mailto:a@b.c"}));
}

TEST_F(RouterTest, ClipboardAndMessageDialogs) {
  EXPECT_EQ(call("plugin:clipboard-manager|write_text", Json{{"text", "copied"}}).text, "null");
  EXPECT_EQ(app_->clipboard_text, "copied");
  // Only one answer is scripted for the two dialogs: "cancel" turns confirm into false, while
  // message still reports true.
  answer_dialogs("cancel\n");
  EXPECT_EQ(call("plugin:dialog|confirm", Json{{"message", "Sure?"}}).text, "false");
  EXPECT_EQ(call("plugin:dialog|message", Json{{"message", "Hi"}}).text, "true");
  // The scripted dialogs log what they showed, one JSON object per line, so the first line belongs
  // to the confirm call.
  std::ifstream shown(home_ / "dialogs/shown.jsonl");
  std::string first;
  std::getline(shown, first);
  EXPECT_EQ(Json::parse(first).value("text", ""), "Sure?");
}

// Names that are not UTF-8: a picked path must come back exactly to be used again, so it is
// refused; a listing writes such a name as the commands' writer does and keeps the rest.
TEST_F(RouterTest, NamesThatAreNotUtf8) {
  const std::string name = "caf\xe9.txt";
  const fs::path picked = home_ / name;
  std::ofstream(picked) << "x";
  answer_dialogs(picked.string() + "\n" + picked.string() + "\n");
  const std::string refusal =
      "the chosen file's path is not UTF-8 text, so it cannot be handed to the page as it is: " +
      (home_ / "caf\xef\xbf\xbd.txt").string();
  for (const char* command : {"plugin:dialog|open", "plugin:dialog|save"}) {
    auto reply = call(command, Json{{"options", {{"title", "Pick"}}}});
    EXPECT_EQ(reply.kind, InvokeResponse::Kind::Error) << command;
    EXPECT_EQ(reply.text, refusal) << command;
  }
  // The refused save gave no right to write there.
  auto write = call("plugin:fs|write_text_file", Bytes{'y'}, {{"path", picked.string()}});
  EXPECT_EQ(write.kind, InvokeResponse::Kind::Error);

  const fs::path folder = data_ / "files/documents";
  std::ofstream(folder / name) << "x";
  fs::create_directory(folder / "sub\xff");
  auto listing = call("plugin:fs|read_dir", Json{{"path", folder.string()}});
  ASSERT_EQ(listing.kind, InvokeResponse::Kind::Json) << listing.text;
  std::vector<std::pair<std::string, bool>> entries;
  for (const auto& entry : Json::parse(listing.text)) {
    entries.emplace_back(entry["name"], entry["isDirectory"]);
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{{"caf\xef\xbf\xbd.txt", false},
                                                                {"design.json", false},
                                                                {"sub\xef\xbf\xbd", true}}));
}

// The built-ins read their arguments as the page's commands do: a wrongly typed one is
// refused with the commands' argument error, before anything is shown or touched.
TEST_F(RouterTest, WronglyTypedArgumentsAreRefusedWithTheCommandsArgumentError) {
  const std::string file = (data_ / "files/documents/design.json").string();
  const struct {
    const char* command;
    std::variant<Json, Bytes> payload;
    Headers headers;
    std::string reason;  // after "invalid args `<key>` for command `<command>`: "
    const char* key;
  } cases[] = {
      {"plugin:dialog|open",
       Json{{"options", {{"directory", "yes"}}}},
       {},
       "invalid type: string \"yes\", expected a boolean",
       "options"},
      {"plugin:dialog|open",
       Json{{"options", {{"filters", {1}}}}},
       {},
       "invalid type: integer `1`, expected struct DialogFilter",
       "options"},
      {"plugin:dialog|open",
       Json{{"options", {{"filters", {{{"extensions", {"json"}}}}}}}},
       {},
       "missing field `name`",
       "options"},
      {"plugin:dialog|save",
       Json{{"options", 5}},
       {},
       "invalid type: integer `5`, expected struct FileDialogOptions",
       "options"},
      {"plugin:dialog|save",
       Json{{"options", {{"defaultPath", {"a"}}}}},
       {},
       "invalid type: sequence, expected a string",
       "options"},
      {"plugin:dialog|message",
       Json{{"message", 5}},
       {},
       "invalid type: integer `5`, expected a string",
       "message"},
      {"plugin:fs|write_text_file",
       Bytes{'x'},
       {{"path", file}, {"options", R"({"append":"yes"})"}},
       "invalid type: string \"yes\", expected a boolean",
       "options"},
      {"plugin:fs|write_text_file",
       Bytes{'x'},
       {{"path", file}, {"options", "{append"}},
       "the options header is not JSON",
       "options"},
      {"plugin:fs|write_text_file",
       Bytes{'x'},
       {{"path", file}, {"options", "[]"}},
       "invalid length 0, expected struct WriteFileOptions with 2 elements",
       "options"},
      {"plugin:fs|read_text_file",
       Json::object(),
       {},
       "command plugin:fs|read_text_file missing required key path",
       "path"},
      {"plugin:fs|read_dir",
       Bytes{'{', '}'},
       {},
       "command plugin:fs|read_dir expected a value for key path but the IPC call used a bytes "
       "payload",
       "path"},
      {"plugin:fs|stat",
       Json{{"path", 5}},
       {},
       "invalid type: integer `5`, expected a string",
       "path"},
      {"plugin:fs|mkdir",
       Json{{"path", file}, {"options", {{"recursive", 1}}}},
       {},
       "invalid type: integer `1`, expected a boolean",
       "options"},
      {"plugin:fs|truncate",
       Json{{"path", file}, {"len", -1}},
       {},
       "invalid value: integer `-1`, expected u64",
       "len"},
      {"plugin:fs|rename",
       Json{{"oldPath", file}},
       {},
       "command plugin:fs|rename missing required key newPath",
       "newPath"},
      {"plugin:shell|open",
       Json{{"path", {"https://a.b"}}},
       {},
       "invalid type: sequence, expected a string",
       "path"},
      {"plugin:opener|open_url",
       Json{{"url", true}},
       {},
       "invalid type: boolean `true`, expected a string",
       "url"},
      {"plugin:clipboard-manager|write_text",
       Json::object(),
       {},
       "command plugin:clipboard-manager|write_text missing required key text",
       "text"},
      {"plugin:store|load",
       Json{{"path", "s.json"}, {"autoSave", "yes"}},
       {},
       "invalid type: string \"yes\", expected a boolean or a delay in milliseconds",
       "autoSave"},
      {"plugin:store|load",
       Json{{"path", "s.json"}, {"defaults", {1}}},
       {},
       "invalid type: sequence, expected a map",
       "defaults"},
      {"plugin:store|get",
       Json{{"rid", "1"}, {"key", "k"}},
       {},
       "invalid type: string \"1\", expected u64",
       "rid"},
  };
  for (const auto& c : cases) {
    auto reply = call(c.command, c.payload, c.headers);
    EXPECT_EQ(reply.kind, InvokeResponse::Kind::Error) << c.command;
    EXPECT_EQ(reply.text, "invalid args `" + std::string(c.key) + "` for command `" + c.command +
                              "`: " + c.reason);
  }
  EXPECT_FALSE(fs::exists(home_ / "dialogs/shown.jsonl")) << "a refused call showed a dialog";
  std::ifstream untouched(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(untouched), {}), "{\"a\":1}");
  EXPECT_TRUE(app_->opened.empty());
  EXPECT_TRUE(app_->clipboard_text.empty());
}

TEST_F(RouterTest, AnExceptionLeavingAHandlerIsAnsweredAsAnError) {
  PluginTable table = builtin_plugin_table();
  table["plugin:app|version"] = [](const PluginCall&) -> Result<PluginReply> {
    throw std::out_of_range("no such member");
  };
  router_ = std::make_unique<PluginRouter>(permissions::access_list(), std::move(table));
  auto reply = call("plugin:app|version", Json::object());
  EXPECT_EQ(reply.kind, InvokeResponse::Kind::Error);
  EXPECT_EQ(reply.text, "Command plugin:app|version failed: no such member");
  EXPECT_EQ(call("plugin:app|name", Json::object()).text, "\"Quillmark\"");
}

}  // namespace
}  // namespace quillmark::shell::plugins

namespace quillmark::shell::plugins {
namespace {

TEST_F(RouterTest, StoreCommandsKeepValuesInTheDataFolder) {
  // With autoSave off, the explicit save further down is what puts the value on disk.
  auto rid = call("plugin:store|load", Json{{"path", "settings.json"}, {"autoSave", false}});
  ASSERT_EQ(rid.kind, InvokeResponse::Kind::Json) << rid.text;
  // The id returned by load stands for the store in each later call.
  Json store_id = Json::parse(rid.text);
  EXPECT_EQ(
      call("plugin:store|set", Json{{"rid", store_id}, {"key", "theme"}, {"value", "dark"}}).text,
      "null");
  // The answer pairs the value with whether the key was found, which tells a missing key apart
  // from a stored null.
  EXPECT_EQ(call("plugin:store|get", Json{{"rid", store_id}, {"key", "theme"}}).text,
            R"(["dark",true])");
  EXPECT_EQ(call("plugin:store|get", Json{{"rid", store_id}, {"key", "none"}}).text,
            "[null,false]");
  EXPECT_EQ(call("plugin:store|save", Json{{"rid", store_id}}).text, "null");
  // The bare name given to load ends up in the data folder, and the next load shows that a name
  // may not climb out of it.
  std::ifstream saved(data_ / "settings.json");
  EXPECT_EQ(Json::parse(saved)["theme"], "dark");

  EXPECT_EQ(call("plugin:store|load", Json{{"path", "../outside.json"}}).kind,
            InvokeResponse::Kind::Error);
  // An id that load never returned here must give an error and not an empty result.
  EXPECT_EQ(call("plugin:store|get", Json{{"rid", 999}, {"key", "theme"}}).kind,
            InvokeResponse::Kind::Error);
}

}  // namespace
}  // namespace quillmark::shell::plugins
