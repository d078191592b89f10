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
// How long the sign-in waits for the callback server to hand over the redirect.
inline constexpr std::chrono::milliseconds kCallbackTimeout{300'000};

Result<std::string> login(shell::App& app, const AuthConfig& config);

// Tests of the time-out shorten the wait; the program keeps kCallbackTimeout.
void set_callback_timeout_for_tests(std::chrono::milliseconds timeout);

}  // namespace quillmark::auth
