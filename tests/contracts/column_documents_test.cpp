// The content and metadata column documents: reading as written (text order, repeated
// keys refused) and writing exact to the byte.

#include <gtest/gtest.h>

#include "common/json/document_text.h"
#include "common/text/utf8.h"
#include "contracts/knowledge_item/documents.h"

namespace quillmark::contracts {
namespace {

// One column text and its expected outcome. Besides nullptr, the content table uses "*" for a text
// that must be refused with whatever message.
struct ReadCase {
  const char* text;
  const char* error;  // nullptr: reads
};

// An object may hold unknown members such as "steps", even twice or with repeated keys inside, but
// a known member may appear only once. Members are judged in text order: in the case where url is
// 5 and then "b", the wrong type is reported before the repetition is reached. An array is read by
// position and needs exactly 10 elements, null for an absent one.
TEST(ContentData, ReadsOrRefusesColumnTexts) {
  const ReadCase cases[] = {
      {"{}", nullptr},
      {"  {\"content\":\"x\",\"steps\":[1,{\"a\":1,\"a\":2}]}\n", nullptr},
      {"[null,null,null,null,null,null,null,null,null,\"s\"]", nullptr},
      {"{\"url\":null}", nullptr},
      {"", "*"},
      {"{} x", "*"},
      {"{\"content\":", "*"},
      {"null", "invalid type: null, expected struct ContentData"},
      {"\"text\"", "invalid type: string \"text\", expected struct ContentData"},
      {"5", "invalid type: integer `5`, expected struct ContentData"},
      {"[null,null,null,null,null,null,null,null,null]",
       "invalid length 9, expected struct ContentData with 10 elements"},
      {"[null,null,null,null,null,null,null,null,null,null,null]",
       "invalid length 11, expected fewer elements in array"},
      {"{\"url\":\"a\",\"url\":\"b\"}", "duplicate field `url`"},
      {"{\"url\":5,\"url\":\"b\"}", "invalid type: integer `5`, expected a string"},
      {"{\"steps\":1,\"steps\":2}", nullptr},
      {"{\"language\":true}", "invalid type: boolean `true`, expected a string"},
      {"{\"language\":2.5}", "invalid type: floating point `2.5`, expected a string"},
  };
  for (const auto& c : cases) {
    auto read = read_content_data(c.text);
    if (c.error == nullptr) {
      EXPECT_TRUE(read.ok()) << c.text << ": " << read.error().outermost();
    } else {
      // Must stop the test here, since error() below is only meaningful on a failed read.
      ASSERT_FALSE(read.ok()) << c.text;
      if (std::string(c.error) != "*") {
        EXPECT_EQ(read.error().outermost(), c.error) << c.text;
      }
    }
  }
}

// A reader that recursed once per bracket without a limit could exhaust the stack on 100000
// levels. The depth limit has to hold inside "steps" too, although its value is not kept. 100
// nested arrays within the object must still be accepted.
TEST(ContentData, NestingTooDeepIsRefusedNotRecursedInto) {
  const std::string deep =
      "{\"steps\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  auto read = read_content_data(deep);
  ASSERT_FALSE(read.ok());
  // rfind with position 0 tests for a prefix, so the column number is left open.
  EXPECT_EQ(read.error().outermost().rfind("recursion limit exceeded at line 1 column ", 0), 0u)
      << read.error().outermost();
  const std::string shallow = "{\"steps\":" + std::string(100, '[') + std::string(100, ']') + "}";
  EXPECT_TRUE(read_content_data(shallow).ok());
}

// The bad literal follows the newline, so the error must count lines and not only bytes.
TEST(ContentData, SyntaxErrorsNameLineAndColumn) {
  auto read = read_content_data("{\n  \"url\": nul }");
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().outermost().find("line 2"), std::string::npos) << read.error().outermost();
}

// Only tags is required; the other members may be missing or null. The array form has no such
// leniency: all 4 positions must be there, so three elements are refused even though the tags are
// among them.
TEST(DocumentMetadata, ReadsOrRefusesColumnTexts) {
  const ReadCase cases[] = {
      {"{\"tags\":[]}", nullptr},
      {"{\"description\":null,\"tags\":[\"a\"],\"projectName\":null,\"isStarred\":true}", nullptr},
      {"[null,[],null,null]", nullptr},
      {"{}", "missing field `tags`"},
      {"{\"tags\":null}", "invalid type: null, expected a sequence"},
      {"{\"tags\":[1]}", "invalid type: integer `1`, expected a string"},
      {"{\"tags\":[],\"isStarred\":\"yes\"}", "invalid type: string \"yes\", expected a boolean"},
      {"{\"tags\":[],\"tags\":[]}", "duplicate field `tags`"},
      {"[null,[],null]", "invalid length 3, expected struct DocumentMetadata with 4 elements"},
      {"true", "invalid type: boolean `true`, expected struct DocumentMetadata"},
  };
  for (const auto& c : cases) {
    auto read = read_document_metadata(c.text);
    if (c.error == nullptr) {
      EXPECT_TRUE(read.ok()) << c.text << ": " << read.error().outermost();
    } else {
      ASSERT_FALSE(read.ok()) << c.text;
      EXPECT_EQ(read.error().outermost(), c.error) << c.text;
    }
  }
}

TEST(ContentData, WritesEveryMemberInOrderWithMinimalEscaping) {
  ContentData content;
  content.content = "\"\n";
  // The 10 counts the bytes of the literal and has to change with it; the accented letter takes
  // two.
  content.language = std::string("a\x1f/\xC3\xA9\\\t\b\f\r", 10);
  content.specification = "";
  EXPECT_EQ(write_content_data(content),
            "{\"content\":\"\\\"\\n\",\"language\":\"a\\u001f/\xC3\xA9\\\\\\t\\b\\f\\r\","
            "\"url\":null,\"format\":null,\"fileName\":null,\"sourceUrl\":null,\"version\":null,"
            "\"thumbnail\":null,\"favicon\":null,\"specification\":\"\"}");
  EXPECT_EQ(write_content_data(ContentData{}),
            "{\"content\":null,\"language\":null,\"url\":null,\"format\":null,\"fileName\":null,"
            "\"sourceUrl\":null,\"version\":null,\"thumbnail\":null,\"favicon\":null,"
            "\"specification\":null}");
}

// Compares the second writing with the first, so a member lost or altered by the reader shows up
// as a different text.
TEST(ContentData, WrittenTextReadsBackToTheSameValues) {
  ContentData content;
  content.content = "fn main() {}\n\"quoted\" \xF0\x9F\x98\x80";
  content.url = "https://example.com/?a=1&b=2";
  // The explicit length keeps the zero byte and what follows it; a plain literal would end after
  // "nul".
  content.favicon = std::string("nul\0byte", 8);
  auto text = write_content_data(content);
  auto read = read_content_data(text);
  ASSERT_TRUE(read.ok()) << read.error().outermost();
  EXPECT_EQ(write_content_data(*read), text);
}

// Empty tags are written as [] and never as null, which the reader refuses. An unset isStarred is
// null, distinct from false.
TEST(DocumentMetadata, WritesEveryMemberInOrder) {
  DocumentMetadata metadata{std::nullopt, {"a", "b"}, std::nullopt, false};
  EXPECT_EQ(
      write_document_metadata(metadata),
      "{\"description\":null,\"tags\":[\"a\",\"b\"],\"projectName\":null,\"isStarred\":false}");
  EXPECT_EQ(write_document_metadata(DocumentMetadata{"d", {}, "p", std::nullopt}),
            "{\"description\":\"d\",\"tags\":[],\"projectName\":\"p\",\"isStarred\":null}");
}

// The full digest has 64 hex digits, so the hash keeps the first 32, in lower case.
TEST(ContentHash, IsTheFirstHalfOfTheSha256HexDigest) {
  // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad
  EXPECT_EQ(content_hash("abc"), "ba7816bf8f01cfea414140de5dae2223");
  auto hash = content_hash(write_content_data(ContentData{}));
  EXPECT_EQ(hash.size(), 32u);
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// Bytes that are not UTF-8 must not reach the column: each broken piece becomes U+FFFD, so the
// written text can be read again.
TEST(CompactWriter, ReplacesBytesThatAreNotUtf8) {
  ContentData content;
  // The literal is split because "\xFFb" would be taken as one hex escape. It holds 6 bytes: a,
  // FF, b and the three of an encoded surrogate.
  content.content = std::string(
      "a\xFF"
      "b\xED\xA0\x80",
      6);
  auto text = write_content_data(content);
  // Matches only the first replacement after b, so it does not pin how many the surrogate bytes
  // give.
  EXPECT_NE(text.find("a\xEF\xBF\xBD"
                      "b\xEF\xBF\xBD"),
            std::string::npos)
      << text;
  EXPECT_TRUE(read_content_data(text).ok());
}

}  // namespace
}  // namespace quillmark::contracts

namespace quillmark::json {
namespace {

// Both parsers must agree on each text, including repeated keys, escapes, broken UTF-8, nested
// values and syntax errors. Whoever widens the quick path should add the new shapes here.
TEST(ParseTopLevel, TheQuickPathAgreesWithTheFullParser) {
  const char* texts[] = {
      "{}",
      " { \"a\" : \"x\" , \"b\":null,\"c\":true,\"d\":false,\"e\":[],\"f\":[\"1\",null,true]}\n",
      "{\"a\":\"1\",\"a\":\"2\"}",
      "{\"esc\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"}",
      "{\"u\":\"\\u00e9\\ud83d\\ude00\"}",
      "{\"utf8\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}",
      "{\"bad\":\"\xC3\"}",
      "{\"bad\":\"\xED\xA0\x80\"}",
      "{\"ctl\":\"a\x01\"}",
      "{\"n\":5,\"m\":[1.5,{\"x\":1}]}",
      "{\"deep\":[[\"a\"]]}",
      "[null,\"x\",[\"t\"],false]",
      "[]",
      "null",
      "\"s\"",
      "",
      "{",
      "{\"a\":\"x\",}",
      "{\"a\" \"x\"}",
      "{} {}",
      "[\"a\",]",
      "{\"a\":nul}",
  };
  // Turns a result into one string: the kind as a number, then members and elements in order, then
  // the remaining value. Order and repeated keys therefore count. Every failure becomes "error",
  // so the two parsers may differ in their messages.
  auto render = [](const Result<TopLevelValue>& parsed) -> std::string {
    if (!parsed) return "error";
    std::string out = std::to_string(static_cast<int>(parsed->kind)) + ":";
    for (const auto& [key, value] : parsed->members) out += key + "=" + value.dump() + ";";
    for (const auto& value : parsed->elements) out += value.dump() + ";";
    return out + parsed->other.dump();
  };
  for (const char* text : texts) {
    EXPECT_EQ(render(parse_top_level(text)), render(parse_top_level_fully(text))) << text;
  }
}

}  // namespace
}  // namespace quillmark::json

namespace quillmark::text {
namespace {

// to_valid_utf8 puts one U+FFFD in place of each bad byte, so FF and a lone C3 give two.
TEST(Utf8, ReplacesEveryBrokenByte) {
  EXPECT_EQ(to_valid_utf8("plain \xC3\xA9"), "plain \xC3\xA9");
  EXPECT_EQ(to_valid_utf8("/home/\xFF\xC3/x"), "/home/\xEF\xBF\xBD\xEF\xBF\xBD/x");
  // These bytes would encode the surrogate U+D800, which UTF-8 does not allow, although their bit
  // pattern looks like a normal three-byte sequence.
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));
  EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80"));
  // A cut-off sequence is one piece to the lossy reader and two bytes to the JSON writer.
  EXPECT_EQ(lossy_utf8("\xE2\x82x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(to_valid_utf8("\xE2\x82x"), "\xEF\xBF\xBD\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace quillmark::text
