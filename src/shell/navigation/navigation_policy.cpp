#include "shell/navigation/navigation_policy.h"

#include <string>

#include "shell/app_origin.h"
#include "shell/ipc/envelope.h"
#include "shell/permissions/url_scope.h"

namespace quillmark::shell {

NavigationDecision decide_navigation(std::string_view url) {
  static const std::string kAppBlobs = "blob:" + std::string(kAppOrigin) + "/";
  if (ipc::is_app_page(url) || url.starts_with(kAppBlobs)) {
    return NavigationDecision::Allow;
  }
  if (permissions::matches_open_pattern(url)) return NavigationDecision::OpenExternally;
  return NavigationDecision::Refuse;
}

ResponseDecision decide_response(std::string_view url, bool top_frame, bool displayable) {
  // Tested before the frame, so an undisplayable response is downloaded even in the top frame.
  if (!displayable) return ResponseDecision::Download;
  if (top_frame && !ipc::is_app_page(url)) return ResponseDecision::Refuse;
  return ResponseDecision::Show;
}

}  // namespace quillmark::shell
