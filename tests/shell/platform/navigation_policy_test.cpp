/*
 * Feeds decide_navigation a table of addresses and compares the verdicts: stay in the application,
 * open outside, or refuse. A failing row prints its address and the loop carries on with the next.
 */
#include "shell/navigation/navigation_policy.h"

#include <gtest/gtest.h>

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
      {"about:blank", Allow},
      {"blob:app://localhost/5d1c", Allow},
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

}  // namespace
}  // namespace quillmark::shell
