#include "shell/single_instance/single_instance.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstring>

#include "app_state/test_support.h"
#include "shell/single_instance/plugin.h"
#include "support/arrivals.h"

namespace quillmark::shell::single_instance {
namespace {

namespace fs = std::filesystem;
using quillmark::testing::TempDir;

// A death test's child is a fork of this process without its serving thread, so what that
// thread's stack held looks leaked to LeakSanitizer at the child's exit: the child skips
// the check.
bool in_forked_child = false;

// Collects hand-overs from the receiving thread.
class Inbox : public quillmark::testing::Arrivals<Handover> {
 public:
  Receiver receiver() {
    return [this](Handover handover) { add(std::move(handover)); };
  }
  // The first hand-over; none when it does not come.
  std::optional<Handover> wait() {
    auto received = wait_for(1);
    if (received.empty()) return std::nullopt;
    return received.front();
  }
};

TEST(Handover, TextFormAndBack) {
  struct Case {
    std::string raw;
    std::string cwd;
    std::vector<std::string> args;
  };
  // The text before the first bar is the working directory and the other pieces are the arguments.
  // Anything from the first NUL on is dropped. In the last case, length 7 takes in the literal's
  // closing NUL, and the broken bytes FF and C3 each become U+FFFD.
  const Case cases[] = {
      {std::string("/home/u|/usr/bin/quillmark|quillmark://open") + '\0',
       "/home/u",
       {"/usr/bin/quillmark", "quillmark://open"}},
      {std::string("/w|a|b|c") + '\0' + "ignored", "/w", {"a", "b", "c"}},
      {"/only", "/only", {}},
      {std::string("/d\xff|x\xc3", 7), "/d\xEF\xBF\xBD", {"x\xEF\xBF\xBD"}},
  };
  for (const Case& c : cases) {
    Handover decoded = decode_handover(c.raw);
    EXPECT_EQ(decoded.cwd, c.cwd);
    EXPECT_EQ(decoded.args, c.args);
  }
  // 7 characters of path, 5 of |prog, 4 of |--x and the closing NUL make 17.
  EXPECT_EQ(encode_handover({"/home/u", {"prog", "--x"}}), std::string("/home/u|prog|--x\0", 17));
}

TEST(SingleInstance, SecondStartHandsOverToTheFirst) {
  TempDir dir;
  Inbox inbox;
  auto first = acquire(dir.path(), {"/a", {"prog"}}, inbox.receiver());
  ASSERT_TRUE(first) << first.error().chain();
  ASSERT_FALSE(first->handed_over());
  EXPECT_TRUE(first->instance->owns_lock());
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / kSocketName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);

  auto second = acquire(dir.path(), {"/home/u", {"prog", "quillmark://callback"}}, nullptr);
  ASSERT_TRUE(second) << second.error().chain();
  EXPECT_TRUE(second->handed_over());
  auto got = inbox.wait();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->cwd, "/home/u");
  EXPECT_EQ(got->args, (std::vector<std::string>{"prog", "quillmark://callback"}));

  // Once the first ends, the next start is the running instance again.
  first->instance.reset();
  EXPECT_FALSE(fs::exists(dir.path() / kSocketName));
  auto third = acquire(dir.path(), {"/", {"prog"}}, nullptr);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->instance && third->instance->owns_lock());
}

// A connected peer that sends what it is given, when it is given it.
class Peer {
 public:
  explicit Peer(const fs::path& socket) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Peer() { ::close(fd_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool connected() const { return connected_; }
  bool send(std::string_view text) {
    // MSG_NOSIGNAL makes a write to a closed socket fail instead of ending the test with SIGPIPE;
    // a partial send counts as failure too.
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }

 private:
  int fd_;
  bool connected_ = false;
};

TEST(SingleInstance, IdleAndSlowPeersHoldUpNoHandOver) {
  TempDir dir;
  Inbox inbox;
  auto first = acquire(dir.path(), {"/a", {"prog"}}, inbox.receiver());
  ASSERT_TRUE(first && !first->handed_over());
  std::vector<std::unique_ptr<Peer>> idle;
  for (int i = 0; i < 100; ++i) {
    idle.push_back(std::make_unique<Peer>(dir.path() / kSocketName));
    ASSERT_TRUE(idle.back()->connected()) << i;
  }
  Peer slow(dir.path() / kSocketName);
  ASSERT_TRUE(slow.send("/slow|prog|"));

  auto second = acquire(dir.path(), {"/home/u", {"prog", "second"}}, nullptr);
  ASSERT_TRUE(second && second->handed_over());
  auto got = inbox.wait();
  ASSERT_TRUE(got) << "the hand-over waited behind the idle peers";
  EXPECT_EQ(got->cwd, "/home/u");

  // The slow one, finished within its own time, is heard as well.
  ASSERT_TRUE(slow.send(std::string("late", 5)));
  auto late = inbox.wait_for(2);
  ASSERT_EQ(late.size(), 2u);
  EXPECT_EQ(late[1].cwd, "/slow");
  EXPECT_EQ(late[1].args, (std::vector<std::string>{"prog", "late"}));
}

TEST(SingleInstance, LockHeldButNobodyListeningStartsNormally) {
  TempDir dir;
  int held = ::open((dir.path() / kLockName).c_str(), O_RDWR | O_CREAT, 0600);
  // An flock() lock belongs to the open file, not to the process, so this one also blocks a lock
  // tried through another open in the same process.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  auto acquired = acquire(dir.path(), {"/", {"prog"}}, nullptr);
  ASSERT_TRUE(acquired);
  ASSERT_FALSE(acquired->handed_over());
  EXPECT_FALSE(acquired->instance->owns_lock());
  ::close(held);
}

// Aborts on everything but a window lookup, which finds none, so setup cannot use other parts of
// the app unnoticed. Since exit() aborts too, the zero exit code below cannot come from it.
class NoWindowsApp final : public App {
 public:
  const Context& context() const override { std::abort(); }
  Dialogs& dialogs() override { std::abort(); }
  Opener& opener() override { std::abort(); }
  Clipboard& clipboard() override { std::abort(); }
  std::shared_ptr<Window> get_window(std::string_view) override { return nullptr; }
  void exit(int) override { std::abort(); }
};

TEST(SingleInstancePlugin, SecondProcessExitsZeroAndTheFirstGetsTheCallback) {
  TempDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  NoWindowsApp app;
  Inbox inbox;
  auto receiver = inbox.receiver();
  // The second function runs each task at once on the calling thread, so hand-overs reach the
  // inbox without a main loop.
  Plugin plugin = make_single_instance_plugin(
      [receiver](App&, std::vector<std::string> args, std::string cwd) {
        receiver({std::move(cwd), std::move(args)});
      },
      [](std::function<void()> task) { task(); });
  EXPECT_EQ(plugin.name, "single-instance");
  ASSERT_TRUE(plugin.setup(app));
  // The plugin keeps the instance: its lock stays taken once the setup has returned.
  int probe = ::open((dir.path() / kLockName).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
  ::close(probe);

  // The forked child is the second start. It changes only its own copy of in_forked_child, and
  // exit code 3 would show that setup had returned.
  EXPECT_EXIT(
      {
        in_forked_child = true;
        NoWindowsApp second;
        (void)make_single_instance_plugin(nullptr).setup(second);
        std::_Exit(3);  // not reached: a second start ends in setup
      },
      ::testing::ExitedWithCode(0), "");
  auto got = inbox.wait();
  ASSERT_TRUE(got);
  // The child inherits this process's working directory, so the path it sent must equal the
  // parent's own.
  EXPECT_EQ(got->cwd, fs::current_path().string());
  ASSERT_FALSE(got->args.empty());
}

}  // namespace
}  // namespace quillmark::shell::single_instance

// Read by LeakSanitizer when it would check for leaks at exit.
extern "C" int __lsan_is_turned_off() {
  // Non-zero skips the check; the parent, where the flag stays false, is still checked.
  return quillmark::shell::single_instance::in_forked_child ? 1 : 0;
}
