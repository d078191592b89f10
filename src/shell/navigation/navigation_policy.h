#pragma once
// Where the main web view may go. It never leaves the application's pages; an address for
// the outside world goes to the system opener when the shell's open scope allows it.

#include <string_view>

namespace quillmark::shell {

enum class NavigationDecision { Allow, OpenExternally, Refuse };

// Allow: app://localhost pages and the page-internal documents (about:blank, about:srcdoc,
// blob: of the application's origin). OpenExternally: an address the open scope allows.
NavigationDecision decide_navigation(std::string_view url);

// The shell's open scope: "^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+"
bool open_scope_allows(std::string_view url);

}  // namespace quillmark::shell
