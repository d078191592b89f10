#pragma once
// One running instance per user. The first process holds an exclusive lock on
// "<identifier>-sim.lock" and listens on the Unix socket "<identifier>-siw.sock", both in
// the runtime folder. A later process that finds the lock taken sends its working
// directory and arguments ("cwd|arg0|arg1...", ended by NUL) to that socket and ends;
// when nobody listens it starts as a normal instance.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/result.h"

namespace quillmark::shell::single_instance {

struct Handover {
  std::string cwd;
  std::vector<std::string> args;  // the program path first
};

// What the running instance does with a hand-over; called on the receiving thread.
using Receiver = std::function<void(Handover handover)>;

struct Acquisition;
Result<Acquisition> acquire(const std::filesystem::path& dir, const Handover& self,
                            Receiver receiver);

// The lock and the listening socket of the running instance; released when destroyed.
class Instance {
 public:
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // False when another instance holds the lock but nobody took the hand-over.
  bool owns_lock() const { return lock_fd_ >= 0; }

 private:
  friend Result<Acquisition> acquire(const std::filesystem::path&, const Handover&, Receiver);
  Instance() = default;
  void serve(Receiver receiver);

  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::filesystem::path socket_path_;
  std::thread server_;
};

struct Acquisition {
  // Set when this process goes on; null when it handed over and must end with exit code 0.
  std::unique_ptr<Instance> instance;
  bool handed_over() const { return instance == nullptr; }
};

inline constexpr std::string_view kLockName = "com.quillmark.app-sim.lock";
inline constexpr std::string_view kSocketName = "com.quillmark.app-siw.sock";

// acquire() takes the lock in `dir` (created when missing) or hands `self` to the holder.
// Only a peer of the same user is heard.

// "cwd|arg0|arg1..." and the NUL; and back, replacing broken UTF-8 with U+FFFD.
std::string encode_handover(const Handover& handover);
Handover decode_handover(std::string_view text);

// This process's working directory and arguments (from /proc/self/cmdline).
Handover current_process();

}  // namespace quillmark::shell::single_instance
