// The decoder gives every call the answer that reading its arguments one by one, in the
// same order, gives: the same value, or the same first argument error.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dispatch/command_table.h"
#include "support/answer.h"
#include "support/one_by_one_args.h"

namespace quillmark::dispatch {
namespace {

using shell::InvokeResponse;

// The member types decide what a key may be: the optional ones accept an absent key or null, while
// userId and tags must be present with the right type.
struct Args {
  std::string user_id;
  std::optional<std::uint64_t> limit;
  std::optional<std::string> model_name;
  std::vector<std::string> tags;
};
// The order of the fields is the order of reading, and it decides which error is reported when
// several keys are wrong. It has to match the order in read_one_by_one.
const json::FieldTable<Args> kArgs{
    "Args",
    {json::field<&Args::user_id>("userId"), json::field<&Args::limit>("limit"),
     json::field<&Args::model_name>("modelName"), json::field<&Args::tags>("tags")}};

// Both commands answer through this function, so a difference between their answers can come only
// from how the arguments were read. An empty optional is written as null, which makes an absent
// key and a null one look alike.
Json echo(const Args& args) {
  return Json{{"userId", args.user_id},
              {"limit", args.limit ? Json(*args.limit) : Json()},
              {"modelName", args.model_name ? Json(*args.model_name) : Json()},
              {"tags", args.tags}};
}

// The same command, reading its arguments one by one.
Result<Reply> read_one_by_one(const shell::Invoke& invoke) {
  Args args;
  // QM_TRY_ASSIGN returns at the first error, so later keys are not looked at:
  // {"userId":5,"limit":2.5} is answered with the error for userId.
  QM_TRY_ASSIGN(args.user_id, required_text(invoke, "userId"));
  QM_TRY_ASSIGN(args.limit, optional_u64(invoke, "limit"));
  QM_TRY_ASSIGN(args.model_name, optional_text(invoke, "modelName"));
  QM_TRY_ASSIGN(args.tags, required<std::vector<std::string>>(invoke, "tags"));
  return Reply::value(echo(args));
}

InvokeResponse call(const CommandTable& table, const shell::Invoke& prototype) {
  auto response = testing::answer_of(
      prototype, [&table](shell::Invoke&& invoke) { return table.dispatch(std::move(invoke)); });
  return response ? *response : InvokeResponse{InvokeResponse::Kind::Error, "not taken", {}};
}

// The command name is "list" unless the caller changes it, and the responder is left for call() to
// fill in.
shell::Invoke invoke_of(std::variant<Json, shell::Bytes> payload) {
  shell::Invoke invoke;
  invoke.command = "list";
  invoke.payload = std::move(payload);
  return invoke;
}

TEST(DecodeArgs, AnswersAsTheSequentialReads) {
  const std::string prefix = "invalid args `";
  // `expected` is JSON text when `kind` is Json and the exact error message when it is Error.
  // `payload` is either a JSON value or raw bytes, the two forms an invoke can carry.
  struct Case {
    const char* what;
    std::variant<Json, shell::Bytes> payload;
    InvokeResponse::Kind kind;
    std::string expected;
  };
  // The later cases fix the rules for combined faults: the first failing key in reading order
  // wins, whether it is missing or of the wrong type. A JSON payload that is not an object counts
  // as one without keys, so userId is reported missing, while raw bytes get a message of their
  // own.
  const Case cases[] = {
      {"all present", Json::parse(R"({"userId":"u","limit":3,"modelName":"m","tags":["a"]})"),
       InvokeResponse::Kind::Json, R"({"limit":3,"modelName":"m","tags":["a"],"userId":"u"})"},
      {"optional keys absent", Json::parse(R"({"userId":"u","tags":[]})"),
       InvokeResponse::Kind::Json, R"({"limit":null,"modelName":null,"tags":[],"userId":"u"})"},
      {"optional keys null",
       Json::parse(R"({"userId":"u","limit":null,"modelName":null,"tags":[]})"),
       InvokeResponse::Kind::Json, R"({"limit":null,"modelName":null,"tags":[],"userId":"u"})"},
      {"extra members ignored", Json::parse(R"({"userId":"u","tags":[],"appState":{},"x":1})"),
       InvokeResponse::Kind::Json, R"({"limit":null,"modelName":null,"tags":[],"userId":"u"})"},
      {"key sent twice keeps the last",
       Json::parse(R"({"userId":"first","tags":[],"userId":"last"})"), InvokeResponse::Kind::Json,
       R"({"limit":null,"modelName":null,"tags":[],"userId":"last"})"},
      {"missing required key", Json::parse(R"({"userId":"u"})"), InvokeResponse::Kind::Error,
       "invalid args `tags` for command `list`: command list missing required key tags"},
      {"required key null", Json::parse(R"({"userId":null,"tags":[]})"),
       InvokeResponse::Kind::Error,
       "invalid args `userId` for command `list`: invalid type: null, expected a string"},
      {"wrong type", Json::parse(R"({"userId":"u","tags":"a"})"), InvokeResponse::Kind::Error,
       "invalid args `tags` for command `list`: invalid type: string \"a\", expected a sequence"},
      {"wrong type in an optional key",
       Json::parse(R"({"userId":"u","modelName":["a"],"tags":[]})"), InvokeResponse::Kind::Error,
       "invalid args `modelName` for command `list`: invalid type: sequence, expected a string"},
      {"refused unsigned", Json::parse(R"({"userId":"u","limit":-1,"tags":[]})"),
       InvokeResponse::Kind::Error,
       "invalid args `limit` for command `list`: invalid value: integer `-1`, expected u64"},
      {"first failing key in reading order, not in key order",
       Json::parse(R"({"userId":5,"limit":2.5})"), InvokeResponse::Kind::Error,
       "invalid args `userId` for command `list`: invalid type: integer `5`, expected a string"},
      {"a missing key before a wrong one", Json::parse(R"({"limit":"3","tags":1})"),
       InvokeResponse::Kind::Error,
       "invalid args `userId` for command `list`: command list missing required key userId"},
      {"an earlier wrong key before a later missing one",
       Json::parse(R"({"userId":"u","limit":2.5})"), InvokeResponse::Kind::Error,
       "invalid args `limit` for command `list`: invalid type: floating point `2.5`, expected u64"},
      {"payload an array", Json::parse(R"(["u",3,"m",["a"]])"), InvokeResponse::Kind::Error,
       "invalid args `userId` for command `list`: command list missing required key userId"},
      {"payload a string", Json("u"), InvokeResponse::Kind::Error,
       "invalid args `userId` for command `list`: command list missing required key userId"},
      {"payload null", Json(), InvokeResponse::Kind::Error,
       "invalid args `userId` for command `list`: command list missing required key userId"},
      {"raw bytes", shell::Bytes{1, 2, 3}, InvokeResponse::Kind::Error,
       "invalid args `userId` for command `list`: command list expected a value for key userId "
       "but the IPC call used a bytes payload"},
  };
  // Both tables register the command under the same name, because the name is part of the error
  // messages being compared.
  CommandTable sequential;
  sequential.add("list", read_one_by_one);
  CommandTable decoded;
  decoded.add("list", kArgs,
              [](const Args& args) -> Result<Reply> { return Reply::value(echo(args)); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto invoke = invoke_of(c.payload);
    auto reference = call(sequential, invoke);
    auto answer = call(decoded, invoke);
    // The two answers are compared with each other and then with the written expectation. The
    // first check alone would pass if both ways of reading changed together.
    EXPECT_EQ(answer.kind, reference.kind);
    EXPECT_EQ(answer.text, reference.text);
    EXPECT_EQ(answer.kind, c.kind);
    // Expected JSON is parsed and dumped again so that both sides are formatted alike; error text
    // is compared as it stands.
    EXPECT_EQ(answer.text,
              c.kind == InvokeResponse::Kind::Json ? Json::parse(c.expected).dump() : c.expected);
  }
}

TEST(DecodeArgs, RawBytesRefuseAnOptionalFirstKeyAndNoArgumentsAtAll) {
  struct Optional {
    std::optional<std::string> model_name;
  };
  static const json::FieldTable<Optional> kOptional{
      "Optional", {json::field<&Optional::model_name>("modelName")}};
  CommandTable table;
  table.add("optional", kOptional, [](const Optional&) -> Result<Reply> { return Reply::null(); });
  table.add("none", shell::kNoArgs,
            [](const shell::NoArgs&) -> Result<Reply> { return Reply::null(); });

  auto invoke = invoke_of(shell::Bytes{1});
  invoke.command = "optional";
  EXPECT_EQ(call(table, invoke).text,
            "invalid args `modelName` for command `optional`: command optional expected a value "
            "for key modelName but the IPC call used a bytes payload");
  invoke.command = "none";
  auto none = call(table, invoke);
  EXPECT_EQ(none.kind, InvokeResponse::Kind::Json);
  EXPECT_EQ(none.text, "null");
}

}  // namespace
}  // namespace quillmark::dispatch
