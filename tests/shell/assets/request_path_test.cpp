/*
 * Pins the two text steps between a request URL and an asset key. request_path drops the origin,
 * query and fragment, trims slashes and decodes percent escapes, and lossy_utf8 shows how bytes
 * that are not UTF-8 become replacement characters. The path table meets that replacement too, in
 * the %FF case.
 */
#include "shell/assets/request_path.h"

#include <gtest/gtest.h>

#include "common/text/utf8.h"

namespace quillmark::shell::assets {
namespace {

TEST(RequestPath, CutsOriginQueryFragmentAndSlashes) {
  struct Case {
    const char* url;
    const char* path;
  };
  // Slashes are trimmed before decoding, so an encoded slash survives as "/". A percent sign
  // without two hex digits stays as written, and a question mark after "#" belongs to the
  // fragment.
  const Case cases[] = {
      {"app://localhost/", "index.html"},
      {"app://localhost", "index.html"},
      {"app://localhost/assets/index-Du9fn9AX.js?v=2#top", "assets/index-Du9fn9AX.js"},
      {"app://localhost/a#frag?not-query", "a"},
      {"app://localhost/assets/", "assets"},
      {"app://localhost/items/code-snippet/new", "items/code-snippet/new"},
      {"app://localhost/assets/index%2DDu9fn9AX.js", "assets/index-Du9fn9AX.js"},
      {"app://localhost/caf%C3%A9", "caf\xC3\xA9"},
      {"app://localhost/bad%FF.js", "bad\xEF\xBF\xBD.js"},
      {"app://localhost/100%25", "100%"},
      {"app://localhost/50%zz%4", "50%zz%4"},
      {"app://localhost//", ""},
      {"app://localhost/%2F", "/"},
      {"https://example.com/index.html", "index.html"},
      {"", "index.html"},
      {"?x=1", "index.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(request_path(c.url), c.path) << "url: " << c.url;
}

TEST(LossyUtf8, ReplacesEachMaximalIllFormedPart) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // The literals are split after a hex escape because it would otherwise swallow a following "b"
  // or "A" as another digit. The string with a NUL needs an explicit length, or it would end at
  // once.
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE2\x82", "\xEF\xBF\xBD"},  // truncated three-byte sequence: one
      {"\xE2\x82"
       "A",
       "\xEF\xBF\xBD"
       "A"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong: two
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: three
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::string_view("\0x", 2), std::string_view("\0x", 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(text::lossy_utf8(c.in), c.out);
}

}  // namespace
}  // namespace quillmark::shell::assets
