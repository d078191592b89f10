/*
 * Puts the loopback callback server functions behind the CallbackServers interface. The object has
 * no state of its own, since the functions it forwards to keep track of the running servers by
 * port.
 */
#include "shell/plugins/oauth/callback_service.h"

#include "shell/plugins/oauth/callback_server.h"

namespace quillmark::shell::oauth {
namespace {

class LoopbackCallbackServers final : public CallbackServers {
 public:
  Result<std::uint16_t> start(const std::vector<std::uint16_t>& ports, std::string answer_page,
                              std::function<void(std::string full_url)> handler) override {
    return start_callback_server(ports, std::move(answer_page), std::move(handler));
  }
  Status stop(std::uint16_t port) override { return stop_callback_server(port); }
};

}  // namespace

std::shared_ptr<CallbackServers> loopback_callback_servers() {
  // Created on the first call; concurrent first calls still get one instance.
  static const auto servers = std::make_shared<LoopbackCallbackServers>();
  return servers;
}

}  // namespace quillmark::shell::oauth
