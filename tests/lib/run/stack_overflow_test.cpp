#include "lib/run/stack_overflow.h"

#include <gtest/gtest.h>

#include <csignal>
#include <limits>

namespace quillmark::run {
namespace {

// Each frame keeps a page of its own alive, so the stack runs out long before the depth
// that would end the recursion.
[[gnu::noinline]] int recurse(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == std::numeric_limits<int>::max()) return frame[0];
  return recurse(depth + 1) + frame[0];
}

TEST(StackOverflowDeathTest, IsReportedAsTheMainThreadsOverflow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child runs the test on its main thread
  EXPECT_EXIT(
      {
        install_stack_overflow_handler();
        recurse(0);
      },
      testing::KilledBySignal(SIGABRT), "thread 'main' has overflowed its stack");
}

TEST(StackOverflowDeathTest, AnyOtherFaultKeepsItsDefaultAction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        install_stack_overflow_handler();
        *static_cast<volatile int*>(nullptr) = 1;
      },
      testing::KilledBySignal(SIGSEGV), "^$");
}

}  // namespace
}  // namespace quillmark::run
