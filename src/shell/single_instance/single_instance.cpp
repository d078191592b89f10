#include "shell/single_instance/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/log.h"
#include "common/text/utf8.h"

namespace quillmark::shell::single_instance {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kTarget = "shell::single_instance";
constexpr std::size_t kMaxHandover = 1 << 20;
using Clock = std::chrono::steady_clock;
// Each peer has this long to send its hand-over; idle or slow ones hold up nobody else.
constexpr auto kHandoverTime = std::chrono::seconds(2);
// Peers served at once; beyond that the one waiting longest is dropped.
constexpr std::size_t kMaxPeers = 64;

std::string errno_text(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

Result<sockaddr_un> socket_address(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) {
    return Error("The single-instance socket path is too long: " + path.string());
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  return address;
}

// Sends the whole text; false when the peer went away.
bool send_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// A peer of this user, by its credentials; anyone else is not heard.
bool same_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// One connected peer whose hand-over is still arriving.
struct Peer {
  int fd;
  Clock::time_point deadline;
  std::string text;
};

// Reads what `peer` has sent so far. The hand-over once its NUL has arrived; `done` is set
// when the peer is finished with, with or without one.
std::optional<std::string> read_from(Peer& peer, bool& done) {
  char buffer[4096];
  while (true) {
    ssize_t got = ::recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
    done = true;
    if (got <= 0) return std::nullopt;  // gone without a NUL: not a hand-over
    peer.text.append(buffer, static_cast<std::size_t>(got));
    if (auto nul = peer.text.find('\0'); nul != std::string::npos) return peer.text.substr(0, nul);
    if (peer.text.size() >= kMaxHandover) return std::nullopt;
    done = false;
  }
}

}  // namespace

std::string encode_handover(const Handover& handover) {
  std::string text = handover.cwd;
  for (const auto& arg : handover.args) text += "|" + arg;
  text += '\0';
  return text;
}

Handover decode_handover(std::string_view raw) {
  std::string text = text::lossy_utf8(raw.substr(0, raw.find('\0')));
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = text.find('|', start);
    pieces.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  Handover handover;
  handover.cwd = std::move(pieces.front());
  handover.args.assign(std::make_move_iterator(pieces.begin() + 1),
                       std::make_move_iterator(pieces.end()));
  return handover;
}

Handover current_process() {
  Handover self;
  std::error_code error;
  self.cwd = fs::current_path(error).string();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::stringstream raw;
  raw << in.rdbuf();
  std::string text = raw.str();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    self.args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return self;
}

Result<Acquisition> acquire(const fs::path& dir, const Handover& self, Receiver receiver) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) return Error("Failed to create " + dir.string() + ": " + error.message());
  fs::path lock_path = dir / kLockName;
  fs::path socket_path = dir / kSocketName;
  QM_TRY_ASSIGN(sockaddr_un address, socket_address(socket_path));

  std::unique_ptr<Instance> instance(new Instance());
  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) return Error(errno_text("Failed to open " + lock_path.string()));
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd);
    if (errno != EWOULDBLOCK) return Error(errno_text("Failed to lock " + lock_path.string()));
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A holder that stopped reading does not keep this process waiting for ever.
    timeval timeout{2, 0};
    if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send_all(fd, encode_handover(self))) {
      ::shutdown(fd, SHUT_WR);
      ::close(fd);
      return Acquisition{};
    }
    if (fd >= 0) ::close(fd);
    // The holder is not listening: start normally, without serving hand-overs.
    log::warn(kTarget, "Another instance holds the lock but took no hand-over");
    return Acquisition{std::move(instance)};
  }
  instance->lock_fd_ = lock_fd;

  // The lock is ours, so any socket file left is stale.
  ::unlink(socket_path.c_str());
  int listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd < 0) return Error(errno_text("Failed to create the single-instance socket"));
  instance->listen_fd_ = listen_fd;
  if (::bind(listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    return Error(errno_text("Failed to bind " + socket_path.string()));
  }
  instance->socket_path_ = socket_path;
  ::chmod(socket_path.c_str(), 0600);
  if (::listen(listen_fd, SOMAXCONN) != 0) {
    return Error(errno_text("Failed to listen on the socket"));
  }
  // Accepting never blocks the loop that serves the peers.
  ::fcntl(listen_fd, F_SETFL, ::fcntl(listen_fd, F_GETFL) | O_NONBLOCK);
  if (::pipe2(instance->stop_pipe_, O_CLOEXEC) != 0) {
    return Error(errno_text("Failed to create the stop pipe"));
  }
  instance->serve(std::move(receiver));
  return Acquisition{std::move(instance)};
}

void Instance::serve(Receiver receiver) {
  server_ = std::thread([this, receiver = std::move(receiver)] {
    std::vector<Peer> peers;
    auto drop = [&](std::size_t index) {
      ::close(peers[index].fd);
      peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(index));
    };
    while (true) {
      std::vector<pollfd> waits = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
      int timeout = -1;  // until the nearest deadline, or for ever without peers
      auto now = Clock::now();
      for (const auto& peer : peers) {
        waits.push_back({peer.fd, POLLIN, 0});
        auto left = std::chrono::ceil<std::chrono::milliseconds>(peer.deadline - now).count();
        int wait = static_cast<int>(std::clamp<long long>(left, 0, 60000));
        timeout = timeout < 0 ? wait : std::min(timeout, wait);
      }
      if (::poll(waits.data(), waits.size(), timeout) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (waits[1].revents != 0) break;

      // Newest last, so the peers before index `count` are the ones polled above.
      std::size_t count = peers.size();
      for (std::size_t i = count; i-- > 0;) {
        if (waits[2 + i].revents == 0) continue;
        bool done = false;
        auto text = read_from(peers[i], done);
        if (done) drop(i);
        if (text && receiver) receiver(decode_handover(*text));
      }
      now = Clock::now();
      for (std::size_t i = peers.size(); i-- > 0;) {
        if (peers[i].deadline <= now) drop(i);
      }
      if ((waits[0].revents & POLLIN) == 0) continue;
      while (true) {
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        if (!same_user(fd)) {
          log::warn(kTarget, "Ignored a hand-over from another user");
          ::close(fd);
          continue;
        }
        if (peers.size() >= kMaxPeers) drop(0);
        peers.push_back({fd, Clock::now() + kHandoverTime, {}});
      }
    }
    for (const auto& peer : peers) ::close(peer.fd);
  });
}

Instance::~Instance() {
  if (server_.joinable()) {
    char stop = 1;
    [[maybe_unused]] auto written = ::write(stop_pipe_[1], &stop, 1);
    server_.join();
  }
  for (int fd : {stop_pipe_[0], stop_pipe_[1], listen_fd_}) {
    if (fd >= 0) ::close(fd);
  }
  if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
  if (lock_fd_ >= 0) ::close(lock_fd_);  // releases the lock
}

}  // namespace quillmark::shell::single_instance
