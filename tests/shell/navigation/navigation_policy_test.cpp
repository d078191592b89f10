#include "shell/navigation/navigation_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark::shell {
namespace {

TEST(NavigationPolicy, NeverLeavesTheApplicationAndOpensOnlyWhatTheScopeAllows) {
  using enum NavigationDecision;
  struct Case {
    const char* url;
    NavigationDecision decision;
  };
  const Case cases[] = {
      {"app://localhost/", Allow},
      {"app://localhost/items/note", Allow},
      {"blob:app://localhost/5d1c", Allow},
      {"about:blank", Refuse},
      {"about:srcdoc", Refuse},
      {"https://github.com/quillmark", OpenExternally},
      {"http://localhost:8000/callback", OpenExternally},
      {"mailto:someone@example.com", OpenExternally},
      {"tel:0123456", OpenExternally},
      {"tel:+123456", Refuse},  // "+" is no word character
      {"https://", Refuse},     // the scope wants a word character and more
      {"https://x", Refuse},
      {"mailto:", Refuse},
      {"file:///etc/passwd", Refuse},
      {"javascript:alert(1)", Refuse},
      {"app://other/", Refuse},
      {"blob:https://example.com/1", Refuse},
      {"data:text/html,hi", Refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(decide_navigation(c.url), c.decision) << c.url;
}

TEST(NavigationPolicy, AnAddressOfMegabytesIsDecidedLikeAShortOne) {
  const std::string tail(2 << 20, 'a');
  EXPECT_EQ(decide_navigation("https://" + tail), NavigationDecision::OpenExternally);
  EXPECT_EQ(decide_navigation("https://a\n" + tail), NavigationDecision::Refuse);
  EXPECT_EQ(decide_navigation("ftp://" + tail), NavigationDecision::Refuse);
}

TEST(NavigationPolicy, TheTopFrameShowsOnlyTheApplicationAndWhatCannotBeShownIsSaved) {
  using enum ResponseDecision;
  struct Case {
    const char* url;
    bool top_frame;
    bool displayable;
    ResponseDecision decision;
  };
  const Case cases[] = {
      {"app://localhost/", true, true, Show},
      {"app://localhost/assets/index.js", false, true, Show},
      {"blob:app://localhost/5d1c", true, true, Refuse},
      {"blob:app://localhost/5d1c", false, true, Show},
      {"blob:app://localhost/5d1c", true, false, Download},
      {"data:text/html,hi", true, true, Refuse},
      {"app://localhostile/", true, true, Refuse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide_response(c.url, c.top_frame, c.displayable), c.decision)
        << c.url << (c.top_frame ? " in the top frame" : " in a child frame");
  }
}

}  // namespace
}  // namespace quillmark::shell
