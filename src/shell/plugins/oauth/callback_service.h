#pragma once
// What the sign-in needs of the "oauth" plugin: a loopback callback server of its own for
// each sign-in, started and stopped by port (shell/plugins/oauth/callback_server.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"

namespace quillmark::shell::oauth {

class CallbackServers {
 public:
  virtual ~CallbackServers() = default;
  // Binds the first port of `ports` that can be bound and serves `answer_page` there. The
  // first redirect address handed over goes to `handler` (on the server's thread), and
  // the server stops. Gives the bound port, or the system's error for the last port tried.
  virtual Result<std::uint16_t> start(const std::vector<std::uint16_t>& ports,
                                      std::string answer_page,
                                      std::function<void(std::string full_url)> handler) = 0;
  // Stops the server on `port` without calling its handler; fails when none of ours runs
  // there (it has handed over already, say).
  virtual Status stop(std::uint16_t port) = 0;
};

// The servers on 127.0.0.1.
std::shared_ptr<CallbackServers> loopback_callback_servers();

}  // namespace quillmark::shell::oauth
