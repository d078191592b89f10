#pragma once
// Where the main web view may go. It never leaves the application's pages; an address for
// the outside world goes to the system opener when the shell's open scope allows it.

#include <string_view>

namespace quillmark::shell {

enum class NavigationDecision { Allow, OpenExternally, Refuse };

// Allow: app://localhost pages and blob: addresses of the application's origin (an export
// saved as a download, a frame's document); what a blob: address shows in the top frame is
// decided on its response. OpenExternally: an address the shell's open pattern allows
// (permissions::matches_open_pattern). Everything
// else is refused, about:blank and about:srcdoc included: WebKit asks alike for the top
// frame and for child frames and does not say which one.
NavigationDecision decide_navigation(std::string_view url);

enum class ResponseDecision { Show, Download, Refuse };

// A response on its way into a frame: one the web view cannot show is saved as a download;
// the top frame shows nothing but the application's pages.
ResponseDecision decide_response(std::string_view url, bool top_frame, bool displayable);

}  // namespace quillmark::shell
