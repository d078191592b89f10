/*
 * Exercises how PluginCommands finds a handler by name and how a gate placed in front of it can
 * refuse a call. Each test registers small handlers, routes an Invoke through answer_of and
 * compares the response that comes back through the responder. Plain handlers answer through the
 * responder themselves, while tasks return a result that becomes the answer.
 */
#include "shell/plugins/plugin_commands.h"

#include <gtest/gtest.h>

#include <future>

namespace quillmark::shell {
namespace {

// Routes one call and gives its answer, waiting for a task to settle.
InvokeResponse answer_of(const PluginCommands& commands, std::string name, Json payload = {}) {
  std::promise<InvokeResponse> answered;
  auto answer = answered.get_future();
  Invoke invoke;
  invoke.command = std::move(name);
  invoke.payload = std::move(payload);
  // Holds the promise by reference, which works because get() below keeps this frame alive until
  // the answer is in. A handler that never answers would block the test here, and a second answer
  // would make set_value throw.
  invoke.responder = Responder([&](InvokeResponse r) { answered.set_value(std::move(r)); });
  commands.route(std::move(invoke));
  return answer.get();
}

TEST(PluginCommands, RoutesByExactNameAndRejectsTheRest) {
  PluginCommands commands;
  commands.add("app", "version", [](Invoke invoke) { invoke.responder.resolve("0.1.31"); });
  commands.add_task("clipboard-manager", "write_text", [](const Invoke& invoke) -> Result<Json> {
    // The context replaces the inner message in what the caller sees: the answer below reads
    // "Failed to write text", without "clipboard unavailable".
    return Error("clipboard unavailable").context("Failed to write text");
  });

  struct Case {
    std::string name;
    InvokeResponse::Kind kind;
    std::string text;
  };
  // Names are compared as they stand, so a capital letter or a trailing space already makes a
  // different command. The error repeats the name unchanged, hence the two spaces before "not
  // found".
  const Case cases[] = {
      {"plugin:app|version", InvokeResponse::Kind::Json, "\"0.1.31\""},
      {"plugin:clipboard-manager|write_text", InvokeResponse::Kind::Error, "Failed to write text"},
      {"plugin:app|Version", InvokeResponse::Kind::Error, "Command plugin:app|Version not found"},
      {"plugin:app|version ", InvokeResponse::Kind::Error, "Command plugin:app|version  not found"},
      {"plugin:app", InvokeResponse::Kind::Error, "Command plugin:app not found"},
  };
  for (const auto& c : cases) {
    auto answer = answer_of(commands, c.name);
    EXPECT_EQ(answer.kind, c.kind) << c.name;
    EXPECT_EQ(answer.text, c.text) << c.name;
  }
}

TEST(PluginCommands, TheGateDecidesBeforeAnyHandlerRuns) {
  PluginCommands commands;
  bool ran = false;
  commands.add("fs", "read_text_file", [&](Invoke invoke) {
    ran = true;
    invoke.responder.resolve(nullptr);
  });
  // An empty optional lets the call through; a string refuses it and becomes the error text.
  commands.set_gate([](const Invoke& invoke) -> std::optional<std::string> {
    if (invoke.command == "plugin:fs|read_text_file") return std::nullopt;
    return "Command " + invoke.command + " not allowed by ACL";
  });

  EXPECT_EQ(answer_of(commands, "plugin:fs|read_text_file").kind, InvokeResponse::Kind::Json);
  // The handler sets the flag before it answers, and answer_of waits for that answer, so the flag
  // is settled by now.
  EXPECT_TRUE(ran);
  // Refused before the lookup: an unknown name is refused the same way.
  EXPECT_EQ(answer_of(commands, "plugin:fs|remove").text,
            "Command plugin:fs|remove not allowed by ACL");
}

}  // namespace
}  // namespace quillmark::shell
