/*
 * Runs the callback server on real loopback ports and talks to it over HTTP, as a browser would at
 * the end of an OAuth sign-in. A test gets a port from free_port or blocks one with TakenPort,
 * starts the server with a page and a handler, and then looks at the served page, at the addresses
 * collected in a Received, and at whether the port still accepts connections. A running server is
 * known by its port alone, so a test that sends no callback has to stop it by that number.
 */
#include "shell/plugins/oauth/callback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace quillmark::shell::oauth {
namespace {

// A socket bound to a free loopback port that the system picked; keeps the port taken.
class TakenPort {
 public:
  TakenPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port stays 0, which makes bind pick an unused port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(fd_, 1);
    // bind does not write the chosen port back into address. getsockname does, in network byte
    // order, hence the ntohs.
    socklen_t length = sizeof(address);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~TakenPort() { release(); }
  // Setting fd_ to -1 lets the destructor run after an explicit release without closing a
  // descriptor number that may be in use again.
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A free port: taken and released at once.
std::uint16_t free_port() {
  // The number is copied out before the destructor closes the socket.
  TakenPort taken;
  return taken.port();
}

// The mutex guards urls because the handler may run on a server thread while the test counts.
struct Received {
  std::mutex mutex;
  std::vector<std::string> urls;
  std::size_t count() {
    std::lock_guard lock(mutex);
    return urls.size();
  }
};

// The handler shares ownership, so the Received lives as long as the server keeps the handler.
CallbackHandler recorder(std::shared_ptr<Received> received) {
  return [received](std::string url) {
    std::lock_guard lock(received->mutex);
    received->urls.push_back(std::move(url));
  };
}

// The server's stop closes its listening socket before it returns, and the hand-over
// stops the server before the callback request is answered: either way the port refuses
// connections at once.
bool accepts_connections(std::uint16_t port) {
  // Any HTTP answer counts, even a 404: the result is false only when no response came.
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(std::chrono::milliseconds(300));
  return static_cast<bool>(client.Get("/"));
}

const std::string kPage = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title></head></html>";

TEST(CallbackServer, AnswersWithThePageThenHandsOverOneCallbackAndStops) {
  const std::uint16_t port = free_port();
  auto received = std::make_shared<Received>();
  auto started = start_callback_server({port}, kPage, recorder(received));
  ASSERT_TRUE(started.ok()) << started.error().outermost();
  ASSERT_EQ(started.value(), port);

  // What a browser does: load the redirect address, then run the injected script.
  for (const std::string host : {"localhost", "127.0.0.1"}) {
    httplib::Client client(host, port);
    auto page = client.Get("/callback?code=abc&state=xyz");
    ASSERT_TRUE(page) << host;
    EXPECT_EQ(page->status, 200);
    // The length has to cover the inserted script, not just kPage.
    EXPECT_EQ(page->get_header_value("Content-Length"), std::to_string(page->body.size()));
    // The script calls back to the same host that the page was loaded from, so its fetch with the
    // extra header stays within one origin. That is why the two hosts get different pages.
    EXPECT_EQ(page->body, page_with_callback_script(kPage, host, port));
    EXPECT_NE(page->body.find("<head><script>fetch(\"http://" + host + ":" + std::to_string(port) +
                              "/cb\""),
              std::string::npos)
        << page->body;
  }
  EXPECT_EQ(received->count(), 0u);

  const std::string full = "http://localhost:" + std::to_string(port) + "/callback?code=abc";
  httplib::Client client("127.0.0.1", port);
  auto callback = client.Get("/cb", {{"Full-Url", full}});
  ASSERT_TRUE(callback);
  EXPECT_EQ(callback->status, 200);
  // Checked without waiting, as the handler must have run by the time the answer arrives. A failed
  // count ends the test here, before urls[0] is read from an empty vector.
  ASSERT_EQ(received->count(), 1u);
  EXPECT_EQ(received->urls[0], full);

  EXPECT_FALSE(accepts_connections(port));
  EXPECT_FALSE(stop_callback_server(port).ok());  // already gone
  EXPECT_EQ(received->count(), 1u);
}

TEST(CallbackServer, BindsTheFirstFreePortOfTheList) {
  TakenPort first, second;
  // Picked while first and second still hold their ports, so it differs from both.
  const std::uint16_t third = free_port();
  auto started = start_callback_server({first.port(), second.port(), third}, kPage, {});
  ASSERT_TRUE(started.ok()) << started.error().outermost();
  EXPECT_EQ(started.value(), third);
  EXPECT_TRUE(stop_callback_server(third).ok());
  EXPECT_FALSE(accepts_connections(third));
}

TEST(CallbackServer, NoFreePortGivesTheSystemsErrorForTheLastOne) {
  TakenPort first, second;
  auto started = start_callback_server({first.port(), second.port()}, kPage, {});
  ASSERT_FALSE(started.ok());
  // 98 is EADDRINUSE on Linux, so this text is tied to that platform.
  EXPECT_EQ(started.error().outermost(), "Address already in use (os error 98)");
}

TEST(CallbackServer, StopEndsItWithoutCallingTheHandlerAndFreesThePort) {
  const std::uint16_t port = free_port();
  auto received = std::make_shared<Received>();
  ASSERT_TRUE(start_callback_server({port}, kPage, recorder(received)).ok());
  // This request for "/" reaches the server too, and the zero count below shows that it does not
  // pass for a callback.
  ASSERT_TRUE(accepts_connections(port));
  ASSERT_TRUE(stop_callback_server(port).ok());
  EXPECT_FALSE(accepts_connections(port));
  EXPECT_FALSE(stop_callback_server(port).ok());
  EXPECT_EQ(received->count(), 0u);

  // The port can be bound again right away.
  auto again = start_callback_server({port}, kPage, {});
  // Connections closed a moment ago may linger in TIME_WAIT, and they must not make this bind
  // fail.
  ASSERT_TRUE(again.ok()) << again.error().outermost();
  EXPECT_TRUE(stop_callback_server(port).ok());
}

TEST(CallbackScript, InsertedRightAfterTheOpeningHeadElement) {
  // An empty page comes back as the script alone, which gives the piece to build the expected
  // pages from. `<header>` must not be taken for `<head>`: without a head element the script goes
  // to the front.
  const std::string script = page_with_callback_script("", "localhost", 8000);
  const std::pair<std::string, std::string> cases[] = {
      {"<html><head><title>x</title></head></html>",
       "<html><head>" + script + "<title>x</title></head></html>"},
      {"<html><head lang=\"en\"><meta></head>",
       "<html><head lang=\"en\">" + script + "<meta></head>"},
      {"<header>no head</header>", script + "<header>no head</header>"},
  };
  for (const auto& [page, expected] : cases) {
    EXPECT_EQ(page_with_callback_script(page, "localhost", 8000), expected) << page;
  }
  // Spelled out once in full, since the cases above compare the function only with its own output.
  EXPECT_EQ(script,
            "<script>fetch(\"http://localhost:8000/cb\",{headers:{\"Full-Url\":window.location."
            "href}}).catch(function(){});</script>");
}

}  // namespace
}  // namespace quillmark::shell::oauth
