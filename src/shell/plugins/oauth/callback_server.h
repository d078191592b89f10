#pragma once
// The loopback OAuth callback server. It listens on 127.0.0.1 and answers every request
// with the answer page, into which it injects a script that requests "/cb" on the same
// server carrying the page's full address in the header "Full-Url". The first request
// with that header hands its value (the browser's redirect address) to the handler; the
// server then stops listening. stop_callback_server ends it without calling the handler.
// The server runs on a detached thread of its own; nothing waits for it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace quillmark::shell::oauth {

using CallbackHandler = std::function<void(std::string full_url)>;

// Binds the first port of `ports` that can be bound and starts serving. Gives the bound
// port, or the operating system's error for the last port tried.
Result<std::uint16_t> start_callback_server(const std::vector<std::uint16_t>& ports,
                                            std::string answer_page, CallbackHandler handler);

// Sends the server on `port` the stop signal. Fails when no server of ours runs there
// (for example because it has already handed over its callback).
Status stop_callback_server(std::uint16_t port);

// The answer page with the callback script inserted right after its opening head element
// (at the start when it has none). `host` is "localhost" or "127.0.0.1".
std::string page_with_callback_script(const std::string& page, const std::string& host,
                                      std::uint16_t port);

}  // namespace quillmark::shell::oauth
