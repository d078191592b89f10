#include "lib/run/stack_overflow.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quillmark::run {
namespace {

constexpr std::size_t kAltStackSize = 64 * 1024;  // room for the report, at least 20 KiB
alignas(16) unsigned char alt_stack[kAltStackSize];
std::uintptr_t main_stack_low = 0;
std::uintptr_t main_stack_guard_low = 0;

void write_text(const char* text) {
  auto ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void on_segv(int signal, siginfo_t* info, void*) {
  auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  // A fault in the guard pages just below the main thread's stack is an overflow.
  if (main_stack_low != 0 && address < main_stack_low && address >= main_stack_guard_low) {
    write_text("\nthread 'main' has overflowed its stack\nfatal runtime error: stack overflow\n");
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
  }
  // Any other fault: let the default action happen when the instruction runs again.
  ::signal(signal, SIG_DFL);
}

}  // namespace

void install_stack_overflow_handler() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
      main_stack_low = reinterpret_cast<std::uintptr_t>(low);
      const std::uintptr_t guard = 1024 * 1024;  // the kernel's gap below a growing stack
      main_stack_guard_low = main_stack_low > guard ? main_stack_low - guard : 0;
    }
    pthread_attr_destroy(&attributes);
  }
  stack_t stack{};
  stack.ss_sp = alt_stack;
  stack.ss_size = sizeof alt_stack;
  if (sigaltstack(&stack, nullptr) != 0) return;
  struct sigaction action {};
  action.sa_sigaction = on_segv;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
}

}  // namespace quillmark::run
