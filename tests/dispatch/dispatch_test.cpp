#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "dispatch/command_table.h"
#include "support/answer.h"
#include "support/one_by_one_args.h"

namespace quillmark::dispatch {
namespace {

using shell::command_not_found;
using shell::InvokeResponse;

// Runs one call through a table and waits for its answer.
InvokeResponse call(const CommandTable& table, std::string name, shell::Invoke invoke) {
  invoke.command = name;
  auto response = testing::answer_of(std::move(invoke), [&table](shell::Invoke&& call) {
    return table.dispatch(std::move(call));
  });
  return response ? *response
                  : InvokeResponse{InvokeResponse::Kind::Error, command_not_found(name), {}};
}

// The text must be valid JSON, since parse throws otherwise. Command and responder stay unset here
// because call fills them in.
shell::Invoke with_args(const char* json_text) {
  shell::Invoke invoke;
  invoke.payload = Json::parse(json_text);
  return invoke;
}

// A table shaped like the program's: a projects-style command with the usual arguments.
CommandTable test_table() {
  CommandTable table;
  table.add("get_projects", [](const shell::Invoke& invoke) -> Result<Reply> {
    // Arguments are read in this order and the first refusal ends the body, so an empty object is
    // answered with the userId error.
    QM_TRY_ASSIGN(auto user_id, required_text(invoke, "userId"));
    QM_TRY_ASSIGN(auto limit, optional_u64(invoke, "limit"));
    QM_TRY_ASSIGN(auto offset, optional_u64(invoke, "offset"));
    // A missing optional is written as null, which makes an absent limit and an explicit null give
    // the same reply text.
    return Reply::value(Json{{"userId", user_id},
                             {"limit", limit ? Json(*limit) : Json()},
                             {"offset", offset ? Json(*offset) : Json()}});
  });
  table.add("no_value", [](const shell::Invoke&) -> Result<Reply> { return Reply::value(Json()); });
  // The ordered type keeps insertion order, where the default JSON object sorts its keys. Putting
  // zeta before alpha makes any re-sorting on the way visible.
  table.add("ordered", [](const shell::Invoke&) -> Result<Reply> {
    return Reply::value(nlohmann::ordered_json{{"zeta", 1}, {"alpha", 2}});
  });
  table.add("written", [](const shell::Invoke&) -> Result<Reply> {
    return Reply::compact_text(R"({"b":1,"a":2})");
  });
  // Each context wraps the error before it. The caller is expected to see just the last one added,
  // so neither the table name nor find_all shows up in the answer.
  table.add("failing", [](const shell::Invoke&) -> Result<Reply> {
    return Error("no such table: projects")
        .context("Failed to execute find_all")
        .context("Failed to find all projects");
  });
  table.add("optional_text", [](const shell::Invoke& invoke) -> Result<Reply> {
    QM_TRY_ASSIGN(auto name, optional_text(invoke, "modelName"));
    return Reply::value(name ? Json(*name) : Json());
  });
  return table;
}

TEST(Dispatch, ArgumentErrorsAndReplies) {
  struct Case {
    const char* command;
    const char* args;
    InvokeResponse::Kind kind;
    // For an error this is the exact text; for a JSON reply it is the compact dump with sorted
    // keys.
    const char* expected;
  };
  const Case cases[] = {
      {"get_projects", R"({"userId":"u1"})", InvokeResponse::Kind::Json,
       R"({"limit":null,"offset":null,"userId":"u1"})"},
      {"get_projects", R"({"userId":"u1","limit":null,"offset":3})", InvokeResponse::Kind::Json,
       R"({"limit":null,"offset":3,"userId":"u1"})"},
      {"get_projects", R"({"userId":"u1","appState":{"x":1},"extra":true})",
       InvokeResponse::Kind::Json, R"({"limit":null,"offset":null,"userId":"u1"})"},
      {"get_projects", R"({"userId":"first","userId":"last"})", InvokeResponse::Kind::Json,
       R"({"limit":null,"offset":null,"userId":"last"})"},
      {"get_projects", R"({})", InvokeResponse::Kind::Error,
       "invalid args `userId` for command `get_projects`: command get_projects missing required "
       "key userId"},
      {"get_projects", R"([1,2])", InvokeResponse::Kind::Error,
       "invalid args `userId` for command `get_projects`: command get_projects missing required "
       "key userId"},
      {"get_projects", R"({"userId":5})", InvokeResponse::Kind::Error,
       "invalid args `userId` for command `get_projects`: invalid type: integer `5`, expected a "
       "string"},
      {"get_projects", R"({"userId":null})", InvokeResponse::Kind::Error,
       "invalid args `userId` for command `get_projects`: invalid type: null, expected a string"},
      {"get_projects", R"({"userId":"u","limit":-1})", InvokeResponse::Kind::Error,
       "invalid args `limit` for command `get_projects`: invalid value: integer `-1`, expected "
       "u64"},
      {"get_projects", R"({"userId":"u","limit":2.5})", InvokeResponse::Kind::Error,
       "invalid args `limit` for command `get_projects`: invalid type: floating point `2.5`, "
       "expected u64"},
      {"get_projects", R"({"userId":"u","offset":"3"})", InvokeResponse::Kind::Error,
       "invalid args `offset` for command `get_projects`: invalid type: string \"3\", expected "
       "u64"},
      {"no_value", R"({})", InvokeResponse::Kind::Json, "null"},
      {"failing", R"({})", InvokeResponse::Kind::Error, "Failed to find all projects"},
      {"optional_text", R"({"modelName":["a"]})", InvokeResponse::Kind::Error,
       "invalid args `modelName` for command `optional_text`: invalid type: sequence, expected a "
       "string"},
      {"get_Projects", R"({})", InvokeResponse::Kind::Error, "Command get_Projects not found"},
      {"get_projects ", R"({})", InvokeResponse::Kind::Error, "Command get_projects  not found"},
  };
  auto table = test_table();
  // These two replies are compared as raw text, outside the loop. The loop parses and dumps a
  // reply again, which would sort the keys and hide a change of order.
  EXPECT_EQ(call(table, "ordered", with_args("{}")).text, R"({"zeta":1,"alpha":2})");
  EXPECT_EQ(call(table, "written", with_args("{}")).text, R"({"b":1,"a":2})");
  for (const auto& c : cases) {
    auto response = call(table, c.command, with_args(c.args));
    // Adds the command and its arguments to a failure message, as every case shares the same two
    // expectations.
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    EXPECT_EQ(response.kind, c.kind);
    EXPECT_EQ(
        c.kind == InvokeResponse::Kind::Error ? response.text : Json::parse(response.text).dump(),
        c.expected);
  }
}

// A payload of raw bytes has no keys to look up, so even an optional argument is refused instead
// of being read as absent.
TEST(Dispatch, BytesPayloadRefusesEveryArgument) {
  auto table = test_table();
  shell::Invoke invoke;
  invoke.payload = shell::Bytes{1, 2, 3};
  // The invoke is passed by value, so this copy leaves the original payload in place for the
  // second call.
  auto required = call(table, "get_projects", invoke);
  EXPECT_EQ(required.text,
            "invalid args `userId` for command `get_projects`: command get_projects expected a "
            "value for key userId but the IPC call used a bytes payload");
  auto optional = call(table, "optional_text", invoke);
  EXPECT_EQ(optional.text,
            "invalid args `modelName` for command `optional_text`: command optional_text expected "
            "a value for key modelName but the IPC call used a bytes payload");
}

TEST(Dispatch, CallsRunConcurrentlyAndMayFinishOutOfOrder) {
  // The first call waits until the second has answered: with a dispatcher that ran bodies
  // one after another this would never finish.
  std::mutex mutex;
  std::condition_variable second_done_cv;
  bool second_done = false;
  CommandTable table;
  table.add("slow", [&](const shell::Invoke&) -> Result<Reply> {
    std::unique_lock lock(mutex);
    bool ok = second_done_cv.wait_for(lock, testing::kWaitLimit, [&] { return second_done; });
    return Reply::value(ok);
  });
  table.add("fast", [](const shell::Invoke&) -> Result<Reply> { return Reply::value("fast"); });

  testing::AnswerWait slow_answer("slow");
  shell::Invoke slow;
  slow.command = "slow";
  slow.responder = slow_answer.responder();
  ASSERT_TRUE(table.dispatch(std::move(slow)));

  EXPECT_EQ(call(table, "fast", with_args("{}")).text, "\"fast\"");
  {
    std::lock_guard lock(mutex);
    second_done = true;
  }
  second_done_cv.notify_all();
  EXPECT_EQ(slow_answer.get().text, "true");
}

// Copies of a responder share one answer: resolving the original uses it up, and the later reject
// through the copy does not reach the callback.
TEST(Dispatch, ResponderAnswersOnce) {
  int answers = 0;
  shell::Responder responder([&](InvokeResponse) { ++answers; });
  auto copy = responder;
  responder.resolve(Json(1));
  copy.reject("late");
  EXPECT_EQ(answers, 1);
}

// An exception that leaves a body (nlohmann's readers throw) answers the call and ends
// nothing: the next call is served.
TEST(Dispatch, AnExceptionLeavingABodyIsAnsweredAsAnError) {
  CommandTable table = test_table();
  table.add("throwing", [](const shell::Invoke& invoke) -> Result<Reply> {
    bool directory = invoke.json_payload()->at("options").value("directory", false);
    return Reply::value(Json(directory));
  });
  auto thrown = call(table, "throwing", with_args(R"({"options":{"directory":"yes"}})"));
  EXPECT_EQ(thrown.kind, InvokeResponse::Kind::Error);
  EXPECT_EQ(thrown.text,
            "Command throwing failed: [json.exception.type_error.302] type must be boolean, but "
            "is string");
  EXPECT_EQ(call(table, "no_value", shell::Invoke{}).text, "null");
}

}  // namespace
}  // namespace quillmark::dispatch
