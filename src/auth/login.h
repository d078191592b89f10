#pragma once
// Browser sign-in with PKCE: the loopback callback server receives the redirect, and the
// reply is the authorization code, "|" and the redirect address.

#include <chrono>
#include <cstdint>
#include <string>

#include "auth/types.h"
#include "common/result.h"

namespace quillmark::shell {
class App;
}

namespace quillmark::auth {

// The callback ports, tried in order.
inline constexpr std::uint16_t kCallbackPorts[] = {8000, 8001, 8002};
// How often the wait looks for the callback, and how many empty looks end it.
inline constexpr std::chrono::milliseconds kCallbackCheckInterval{1000};
inline constexpr std::uint32_t kCallbackCheckLimit = 300;

Result<std::string> login(shell::App& app, const AuthConfig& config);

// Tests shorten the wait between looks; the program keeps kCallbackCheckInterval.
void set_callback_check_interval_for_tests(std::chrono::milliseconds interval);

}  // namespace quillmark::auth
