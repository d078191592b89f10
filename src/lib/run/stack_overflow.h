#pragma once

namespace quillmark::run {

// A SIGSEGV/SIGBUS handler on its own 64 KiB signal stack: a fault just below the main
// thread's stack is reported on standard error as that thread's stack overflow, then the
// process aborts; any other fault takes the default action. Call it on the main thread.
void install_stack_overflow_handler();

}  // namespace quillmark::run
