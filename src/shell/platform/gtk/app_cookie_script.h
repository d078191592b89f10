#pragma once
// WebKit treats a document outside http(s) and file as cookie-averse: document.cookie of
// app://localhost reads empty and drops every write, whatever the cookie manager's policy.
// This page script gives the app origin a cookie jar of its own, kept in the origin's local
// storage (which the web view persists), so cookies the interface sets outlive a restart.

#include <string_view>

namespace quillmark::shell::platform {

extern const std::string_view kAppCookieScript;

}  // namespace quillmark::shell::platform
