/*
 * Runs short-lived HTTP servers that catch the redirect ending an OAuth sign-in. The browser first
 * receives the answer page, whose script then reports window.location.href, because the part of an
 * address after "#" is not sent in a request. Starting binds a port, installs the request handler,
 * registers the server by port and only then listens on a detached thread. The hand-over and
 * stop_callback_server compete for the `finished` flag, and the winner stops the server. Its
 * thread then removes the registry entry.
 */
#include "shell/plugins/oauth/callback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace quillmark::shell::oauth {
namespace {

// Once started, the server is kept alive by the shared pointer in its own thread.
struct RunningServer {
  httplib::Server server;
  // Set once, by the hand-over or by the stop signal, whichever comes first.
  std::atomic<bool> finished{false};
};

// The running servers by port. Each server's thread holds the registry too, so one that
// ends while the process exits never finds it destroyed.
struct Registry {
  std::mutex mutex;
  // Guarded by `mutex`. The pointers are weak, so an entry does not prolong a server's life and a
  // lookup must allow for lock() giving null.
  std::map<std::uint16_t, std::weak_ptr<RunningServer>> servers;
};

const std::shared_ptr<Registry>& registry() {
  static const auto shared = std::make_shared<Registry>();
  return shared;
}

// Plain address reuse only: SO_REUSEPORT would let a second server share a taken port.
void reuse_address_only(socket_t socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

// The operating system's reason a bind of 127.0.0.1:port fails now.
std::string bind_error_text(std::uint16_t port) {
  // bind_to_port only says that it failed, so the bind is repeated on a bare socket to obtain
  // errno.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0)
    return std::string(std::strerror(errno)) + " (os error " + std::to_string(errno) + ")";
  reuse_address_only(probe);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // This text remains only when the probe succeeds, that is when the port became free between the
  // two attempts and there is no system error to quote.
  std::string text = "failed to bind 127.0.0.1:" + std::to_string(port);
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    text = std::string(std::strerror(errno)) + " (os error " + std::to_string(errno) + ")";
  }
  ::close(probe);
  return text;
}

std::string script_host(const httplib::Request& request) {
  std::string host = request.get_header_value("Host");
  if (const auto colon = host.find(':'); colon != std::string::npos) host.resize(colon);
  return strcasecmp(host.c_str(), "localhost") == 0 ? "localhost" : "127.0.0.1";
}

}  // namespace

std::string page_with_callback_script(const std::string& page, const std::string& host,
                                      std::uint16_t port) {
  const std::string script = "<script>fetch(\"http://" + host + ":" + std::to_string(port) +
                             "/cb\",{headers:{\"Full-Url\":window.location.href}})"
                             ".catch(function(){});</script>";
  std::size_t at = 0;
  for (std::size_t search = 0; (search = page.find("<head", search)) != std::string::npos;
       ++search) {
    // "<header>" also starts with "<head", so the character after those five decides: 'e' there
    // moves the search on. In "<html><head><title>" the match is at 6, the '>' at 11, and the
    // script goes in at 12.
    const char next = search + 5 < page.size() ? page[search + 5] : '\0';
    if (next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n') {
      const auto close = page.find('>', search);
      if (close != std::string::npos) at = close + 1;
      break;
    }
  }
  std::string out = page;
  out.insert(at, script);
  return out;
}

Result<std::uint16_t> start_callback_server(const std::vector<std::uint16_t>& ports,
                                            std::string answer_page, CallbackHandler handler) {
  auto running = std::make_shared<RunningServer>();
  auto& server = running->server;
  // One worker, one request per connection: a browser's idle keep-alive connection must
  // not hold up the callback request.
  server.new_task_queue = [] { return new httplib::ThreadPool(1); };
  server.set_keep_alive_max_count(1);
  server.set_socket_options(reuse_address_only);

  std::uint16_t bound = 0;
  // The error given when `ports` is empty.
  std::string last_error = "no port to bind";
  for (std::uint16_t port : ports) {
    if (server.bind_to_port("127.0.0.1", port)) {
      bound = port;
      break;
    }
    last_error = bind_error_text(port);
  }
  if (bound == 0) return Error(last_error);

  // The handler is stored inside the server, so a shared pointer captured there would form a cycle
  // and the server would never be freed.
  std::weak_ptr<RunningServer> weak = running;
  // Answers before any routing and returns Handled on each path, so no routes are registered and
  // the request path does not matter.
  server.set_pre_routing_handler(
      [weak, bound, page = std::move(answer_page), handler = std::move(handler)](
          const httplib::Request& request, httplib::Response& response) {
        auto self = weak.lock();
        if (!self) return httplib::Server::HandlerResponse::Handled;
        if (request.has_header("Full-Url")) {
          response.status = 200;
          // exchange gives the previous value, so only the first of several callbacks, or of a
          // callback and a stop signal, sees false and goes on. A later one gets an empty 200.
          if (!self->finished.exchange(true)) {
            handler(request.get_header_value("Full-Url"));
            self->server.stop();
          }
          return httplib::Server::HandlerResponse::Handled;
        }
        response.status = 200;
        response.set_content(page_with_callback_script(page, script_host(request), bound),
                             "text/html; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      });

  {
    // Registered before the thread starts; otherwise a server that ended at once could do its
    // clean-up first and leave a stale entry behind.
    std::lock_guard lock(registry()->mutex);
    registry()->servers[bound] = running;
  }
  std::thread([running, bound, servers = registry()] {
    running->server.listen_after_bind();
    std::lock_guard lock(servers->mutex);
    auto found = servers->servers.find(bound);
    // Once this server has released the port, a new one may have bound it and replaced the entry,
    // so it is erased only while it still refers to this server.
    if (found != servers->servers.end() && found->second.lock() == running) {
      servers->servers.erase(found);
    }
  }).detach();
  // A stop before the accept loop runs would be lost, so wait for it to start.
  for (int i = 0; i < 2000 && !server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return bound;
}

Status stop_callback_server(std::uint16_t port) {
  std::shared_ptr<RunningServer> running;
  {
    std::lock_guard lock(registry()->mutex);
    auto found = registry()->servers.find(port);
    // The shared pointer taken under the lock keeps the server alive for the stop() call after the
    // lock is released.
    if (found != registry()->servers.end()) running = found->second.lock();
  }
  // A server that has handed over but has not yet left the registry counts as not running. Setting
  // the flag here also keeps a callback that arrives later from reaching the handler.
  if (!running || running->finished.exchange(true)) {
    return Error("no callback server running on port " + std::to_string(port));
  }
  running->server.stop();
  return ok_status();
}

}  // namespace quillmark::shell::oauth
