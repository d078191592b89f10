// The command as the dispatcher runs it: settings and version from the start-up context,
// the reply null.
#include "lib/update/register.h"

#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>

#include "shell/app.h"
#include "shell/context/context.h"
#include "shell/plugins/updater/support/minisign_tool.h"
#include "shell/plugins/updater/support/update_server.h"

namespace quillmark::commands {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Scripted dialogs and the given context, nothing else.
class ContextApp : public shell::App, public shell::Opener, public shell::Clipboard {
 public:
  ContextApp(shell::Context context, const fs::path& dialog_dir)
      : context_(std::move(context)), dialogs_(shell::make_scripted_dialogs(dialog_dir)) {}
  const shell::Context& context() const override { return context_; }
  shell::Dialogs& dialogs() override { return *dialogs_; }
  shell::Opener& opener() override { return *this; }
  shell::Clipboard& clipboard() override { return *this; }
  std::shared_ptr<shell::Window> get_window(std::string_view) override { return nullptr; }
  void exit(int code) override { exit_code = code; }
  Status open_url(const std::string&) override { return {}; }
  Status write_text(const std::string&) override { return {}; }

  std::optional<int> exit_code;

 private:
  shell::Context context_;
  std::unique_ptr<shell::Dialogs> dialogs_;
};

// Dispatches check_for_updates and waits for its reply.
shell::InvokeResponse call_check_for_updates(const std::shared_ptr<ContextApp>& app) {
  dispatch::CommandTable table;
  register_update_commands(table);
  std::promise<shell::InvokeResponse> reply;
  shell::Invoke invoke;
  invoke.command = "check_for_updates";
  invoke.app = app;
  invoke.responder = shell::Responder([&](shell::InvokeResponse r) { reply.set_value(r); });
  EXPECT_TRUE(table.dispatch(std::move(invoke)));
  return reply.get_future().get();
}

TEST(UpdateCommand, ReadsTheContextAndRepliesNull) {
  const auto dir = testing::make_temp_dir("qm-update-command-");
  testing::UpdateServer server;
  server.answer_check(204);
  const auto key = testing::MinisignKey::generate(dir, "release");

  const struct {
    const char* name;
    Json plugins;
    std::string title;
    std::string text;
  } cases[] = {
      {"configured",
       {{"updater",
         {{"endpoints", {server.endpoint_template()}},
          {"pubkey", key.pubkey_setting()},
          {"windows", {{"installMode", "passive"}}},
          {"dangerousInsecureTransportProtocol", false}}}},
       "No Updates Available",
       "Quillmark\nApp Version 7.8.9\n\nYou're up to date!"},
      {"no updater entry",
       {{"shell", {{"open", true}}}},
       "Updates Not Available",
       "Update checking is not available in this build."},
  };
  int run = 0;
  for (const auto& c : cases) {
    shell::Context context;
    context.config.plugins = nlohmann::ordered_json(c.plugins);
    context.package_info.version = {7, 8, 9, "", ""};
    const auto dialogs = dir / std::to_string(++run);
    fs::create_directories(dialogs);
    auto app = std::make_shared<ContextApp>(std::move(context), dialogs);

    const auto reply = call_check_for_updates(app);
    EXPECT_EQ(reply.kind, shell::InvokeResponse::Kind::Json) << c.name;
    EXPECT_EQ(reply.text, "null") << c.name;
    const auto shown = Json::parse(testing::read_file(dialogs / "shown.jsonl"));
    EXPECT_EQ(shown["title"], c.title) << c.name;
    EXPECT_EQ(shown["text"], c.text) << c.name;
    EXPECT_FALSE(app->exit_code) << c.name;
  }
  EXPECT_EQ(server.seen().at(0).path, "/check/Quillmark/quillmark-app/linux/x86_64/7.8.9");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillmark::commands
