// Program entry: the stack-overflow report and the main thread's name, then the run sequence.

#include <pthread.h>

#include "lib/run/run.h"
#include "lib/run/stack_overflow.h"

int main(int argc, char** argv) {
  quillmark::run::install_stack_overflow_handler();
  pthread_setname_np(pthread_self(), "main");
  return quillmark::run::bin_main(argc, argv);
}
