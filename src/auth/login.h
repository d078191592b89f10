#pragma once
// Browser sign-in with PKCE: the loopback callback server receives the redirect, and the
// reply is the authorization code, "|" and the redirect address.

#include <chrono>
#include <cstdint>
#include <string>

#include "auth/auth_services.h"
#include "auth/types.h"
#include "common/result.h"

namespace quillmark::auth {

// The callback ports, tried in order.
inline constexpr std::uint16_t kCallbackPorts[] = {8000, 8001, 8002};
// How long the program's sign-in waits for the callback server to hand over the redirect.
inline constexpr std::chrono::milliseconds kCallbackTimeout{300'000};

// Waits `services.callback_timeout` for the redirect.
Result<std::string> login(const AuthServices& services, const AuthConfig& config);

}  // namespace quillmark::auth
