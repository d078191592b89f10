#include "shell/ipc/envelope.h"

#include <gtest/gtest.h>

#include "common/json/compact_writer.h"

namespace quillmark::shell::ipc {
namespace {

TEST(CallMessage, ReadsCommandPayloadAndHeaders) {
  auto call = parse_call_message(
      R"({"cmd":"get_projects","payload":{"userId":"u","limit":5},"headers":{"x-a":"1","n":2}})");
  ASSERT_TRUE(call) << call.error().outermost();
  EXPECT_EQ(call->command, "get_projects");
  EXPECT_EQ(std::get<Json>(call->payload), Json::parse(R"({"userId":"u","limit":5})"));
  EXPECT_EQ(call->headers, (Headers{{"x-a", "1"}}));  // a non-text header value is dropped
}

TEST(CallMessage, RawBytesTravelAsBytes) {
  // "plugin:fs|write_text_file" sends the file's text as raw bytes, its path as a header.
  auto call = parse_call_message(
      R"({"cmd":"plugin:fs|write_text_file","bytes":"AP9oaQ==","headers":{"path":"%2Ftmp%2Fa"}})");
  ASSERT_TRUE(call) << call.error().outermost();
  // The base64 text "AP9oaQ==" decodes to 00 FF 68 69, which covers a NUL and a byte that is not
  // valid UTF-8.
  EXPECT_EQ(std::get<Bytes>(call->payload), (Bytes{0x00, 0xff, 'h', 'i'}));
  // The header value stays percent-encoded; parsing the envelope does not decode it.
  EXPECT_EQ(call->headers, (Headers{{"path", "%2Ftmp%2Fa"}}));
}

TEST(CallMessage, PayloadOtherThanAnObjectIsKeptAsSent) {
  struct Case {
    const char* message;
    Json payload;
  };
  // A missing payload becomes an empty object, while an explicit null stays null, so the two
  // remain distinguishable.
  const Case cases[] = {
      {R"({"cmd":"c"})", Json::object()},  // no payload: no arguments
      {R"({"cmd":"c","payload":null})", nullptr},
      {R"({"cmd":"c","payload":[1,2]})", Json::array({1, 2})},
      {R"({"cmd":"c","payload":{"k":1,"k":2}})", Json{{"k", 2}}},  // the last value wins
  };
  for (const auto& c : cases) {
    auto call = parse_call_message(c.message);
    ASSERT_TRUE(call) << c.message;
    EXPECT_EQ(std::get<Json>(call->payload), c.payload) << c.message;
  }
}

TEST(CallMessage, MalformedMessagesAreRefused) {
  // The command must be present and be text, and bytes, when given, must be valid base64 text.
  const char* cases[] = {"",
                         "not json",
                         "[]",
                         R"({"payload":{}})",
                         R"({"cmd":5})",
                         R"({"cmd":"c","bytes":5})",
                         R"({"cmd":"c","bytes":"***"})"};
  for (const char* message : cases) EXPECT_FALSE(parse_call_message(message)) << message;
}

TEST(CallMessage, DeepOrLargeMessagesAreRefusedBeforeParsing) {
  const CallMessageLimits limits{.max_bytes = 4096, .max_depth = 8};
  // The outer object is the first level, so depth - 1 arrays are added: nested(8) just meets the
  // limit and nested(9) exceeds it by one.
  auto nested = [](std::size_t depth) {
    return R"({"cmd":"c","payload":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
           "}";
  };
  EXPECT_TRUE(parse_call_message(nested(8), limits));
  auto deep = parse_call_message(nested(9), limits);
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().outermost(), "IPC message nested too deeply: more than 8 levels");
  // Brackets inside strings, escaped quotes among them, are text, not nesting.
  EXPECT_TRUE(parse_call_message(R"({"cmd":"c","payload":{"t":"[[[[\"[[[[{{{{{{{{"}})", limits));
  // Unbalanced closers do not buy depth back.
  EXPECT_FALSE(
      parse_call_message(R"({"cmd":"c","x":]]]]]]]],"payload":)" + std::string(9, '['), limits));

  // The 4096 letters alone fill the limit and the surrounding JSON takes the text over it. It is
  // only one level deep, so size is the sole reason to refuse it.
  std::string large = R"({"cmd":"c","payload":")" + std::string(4096, 'x') + "\"}";
  auto refused = parse_call_message(large, limits);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().outermost(), "IPC message too large: more than 4096 bytes");
}

TEST(CallMessage, TheDefaultBoundsHoldAMillionNestedArrays) {
  // About 2 MB: once enough to overflow the stack of the recursive JSON code.
  std::string text =
      R"({"cmd":"c","payload":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
  auto call = parse_call_message(text);
  ASSERT_FALSE(call);
  // The refusal names depth, which shows that the default size limit lets these two million
  // brackets through to the depth check.
  EXPECT_EQ(call.error().outermost(), "IPC message nested too deeply: more than 256 levels");
}

TEST(CallKey, OnlyAMessageStartingWithTheKeyGetsThrough) {
  std::string key = make_call_key();
  // 64 lowercase hex digits, and a second call must give a different key.
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(key, make_call_key());

  std::string keyed = key + R"({"cmd":"c"})";
  auto body = strip_call_key(keyed, key);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, R"({"cmd":"c"})");
  std::string other = key;
  // Changes one digit to another valid one, so the key keeps its length and form but no longer
  // matches.
  other[10] = other[10] == 'a' ? 'b' : 'a';
  // No key, a key with one wrong digit, a key cut one digit short and an empty message are all
  // refused with the same text.
  for (const std::string& message : {std::string(R"({"cmd":"c"})"), other + R"({"cmd":"c"})",
                                     key.substr(0, 63), std::string()}) {
    auto refused = strip_call_key(message, key);
    ASSERT_FALSE(refused) << message;
    EXPECT_EQ(refused.error().outermost(), foreign_frame_refusal());
  }
  EXPECT_FALSE(strip_call_key(R"({"cmd":"c"})", ""));  // no key made: nothing is served
}

TEST(Reply, EnvelopesCarryValueBytesOrPlainErrorText) {
  struct Case {
    InvokeResponse response;
    Json envelope;
  };
  // A Json response already holds JSON text, which must land in the envelope as a value, not as a
  // quoted string. The bytes 68 69 00 become "aGkA", so a trailing NUL is kept.
  const Case cases[] = {
      {{InvokeResponse::Kind::Json, R"([{"id":"a"}])", {}},
       Json::parse(R"({"ok":true,"value":[{"id":"a"}]})")},
      {{InvokeResponse::Kind::Json, "null", {}}, Json::parse(R"({"ok":true,"value":null})")},
      {{InvokeResponse::Kind::Bytes, {}, {'h', 'i', 0}},
       Json::parse(R"({"ok":true,"bytes":"aGkA"})")},
      {{InvokeResponse::Kind::Error, "Command get_Projects not found", {}},
       Json::parse(R"({"ok":false,"error":"Command get_Projects not found"})")},
      {{InvokeResponse::Kind::Error, "quote \" and \n line", {}},
       Json{{"ok", false}, {"error", "quote \" and \n line"}}},
  };
  for (const auto& c : cases) {
    // Comparing parsed JSON leaves member order and the style of escaping open.
    EXPECT_EQ(Json::parse(encode_reply(c.response)), c.envelope) << c.envelope.dump();
  }
}

TEST(Reply, InvalidUtf8InAnErrorTextStillMakesAnEnvelope) {
  auto text = encode_error_reply("bad \xff byte");
  // With exceptions turned off, parse marks bad input as discarded, so a broken envelope fails the
  // check instead of throwing.
  EXPECT_FALSE(Json::parse(text, nullptr, false).is_discarded()) << text;
}

// A built-in's value may hold a file name that is not UTF-8: it is written as the commands'
// compact writer writes such text, never refused by the JSON writer.
TEST(Reply, TextThatIsNotUtf8IsWrittenAsTheCommandsWriterWritesIt) {
  const std::string texts[] = {"caf\xe9.txt", "\xe2\x82x", "\xff\xfe", "\xed\xa0\x80 surrogate",
                               "ok \xe2\x9c\x93 \"q\"\n"};
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::string written;
    json::append_json_string(written, text);
    std::string answered;
    Responder responder([&](InvokeResponse response) { answered = std::move(response.text); });
    responder.resolve(Json::array({text, Json{{text, true}}}));
    EXPECT_EQ(answered, "[" + written + ",{" + written + ":true}]");
    EXPECT_FALSE(Json::parse(answered, nullptr, false).is_discarded());
    EXPECT_EQ(Json::parse(encode_error_reply(text))["error"], Json::parse(written));
  }
  // Valid text is written as before.
  std::string answered;
  Responder responder([&](InvokeResponse response) { answered = std::move(response.text); });
  const Json value = {{"name", "note \xe2\x9c\x93.md"}, {"size", 2.5}, {"list", {1, nullptr}}};
  responder.resolve(value);
  EXPECT_EQ(answered, value.dump());
}

TEST(PageOrigin, OnlyTheApplicationPagesAreServed) {
  struct Case {
    const char* url;
    bool app;
  };
  const Case cases[] = {
      {"app://localhost/", true},
      {"app://localhost", true},
      {"app://localhost/items/x", true},
      {"app://localhost.evil/", false},
      {"app://localhostx/", false},
      {"https://localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_app_page(c.url), c.app) << c.url;
}

}  // namespace
}  // namespace quillmark::shell::ipc
