#include "shell/single_instance/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/log.h"
#include "common/text/utf8.h"

namespace quillmark::shell::single_instance {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kTarget = "shell::single_instance";
constexpr std::size_t kMaxHandover = 1 << 20;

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

// Reads up to the NUL from a connected peer of this user; nothing for anyone else.
std::optional<std::string> receive(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
    log::warn(kTarget, "Ignored a hand-over from another user");
    return std::nullopt;
  }
  timeval timeout{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string text;
  char buffer[4096];
  while (text.size() < kMaxHandover) {
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (auto nul = text.find('\0'); nul != std::string::npos) return text.substr(0, nul);
  }
  return std::nullopt;  // no NUL: an incomplete message is not a hand-over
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
  if (::listen(listen_fd, 8) != 0) return Error(errno_text("Failed to listen on the socket"));
  if (::pipe2(instance->stop_pipe_, O_CLOEXEC) != 0) {
    return Error(errno_text("Failed to create the stop pipe"));
  }
  instance->serve(std::move(receiver));
  return Acquisition{std::move(instance)};
}

void Instance::serve(Receiver receiver) {
  server_ = std::thread([this, receiver = std::move(receiver)] {
    while (true) {
      pollfd waits[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (waits[1].revents != 0) return;
      if ((waits[0].revents & POLLIN) == 0) continue;
      int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      auto text = receive(fd);
      ::close(fd);
      if (text && receiver) receiver(decode_handover(*text));
    }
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
