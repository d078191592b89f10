// The command as the dispatcher runs it: settings and version from the start-up context,
// the dialogue in the dialogs it was handed, the reply null.
#include "lib/update/register.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/context/context.h"
#include "shell/plugins/updater/support/minisign_tool.h"
#include "shell/plugins/updater/support/update_server.h"
#include "support/answer.h"

namespace quillmark::commands {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Registers check_for_updates with `context`, scripted dialogs in `dialog_dir` and an exit
// that records its code, dispatches it and waits for its reply.
shell::InvokeResponse call_check_for_updates(const shell::Context& context,
                                             const fs::path& dialog_dir,
                                             std::optional<int>& exit_code) {
  dispatch::CommandTable table;
  register_update_commands(table, context, shell::make_scripted_dialogs(dialog_dir),
                           [&exit_code](int code) { exit_code = code; });
  shell::Invoke invoke;
  invoke.command = "check_for_updates";
  auto reply = testing::answer_of(std::move(invoke), [&table](shell::Invoke&& call) {
    return table.dispatch(std::move(call));
  });
  EXPECT_TRUE(reply);
  return reply.value_or(shell::InvokeResponse{shell::InvokeResponse::Kind::Error, "not taken", {}});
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
    std::optional<int> exit_code;

    const auto reply = call_check_for_updates(context, dialogs, exit_code);
    EXPECT_EQ(reply.kind, shell::InvokeResponse::Kind::Json) << c.name;
    EXPECT_EQ(reply.text, "null") << c.name;
    const auto shown = Json::parse(testing::read_file(dialogs / "shown.jsonl"));
    EXPECT_EQ(shown["title"], c.title) << c.name;
    EXPECT_EQ(shown["text"], c.text) << c.name;
    EXPECT_FALSE(exit_code) << c.name;
  }
  EXPECT_EQ(server.seen().at(0).path, "/check/Quillmark/quillmark-app/linux/x86_64/7.8.9");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillmark::commands
