/*
 * Builds the shell context on a helper thread with a fixed stack size and hands it back through a
 * Job on the caller's stack. The caller joins the thread before reading the Job, so the two never
 * touch it at the same time.
 */
#include "lib/run/context_thread.h"

#include <pthread.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "common/fatal.h"
#include "common/log.h"

#include "shell/assets/embedded.h"

namespace quillmark::run {
namespace {

struct Job {
  std::optional<shell::Context> context;
};

Result<shell::Context> build_embedded_context() {
  return shell::build_context(&shell::assets::embedded_assets());
}

void* build(void* data) {
  auto* job = static_cast<Job*>(data);
  // An exception leaving a thread's start function would terminate the process before the waiting
  // thread could report it.
  try {
    auto built = build_embedded_context();
    if (built) job->context = std::move(built).value();
  } catch (const std::exception&) {
    // Reported by the waiting thread like any other failure.
  }
  return nullptr;
}

}  // namespace

shell::Context build_context_on_own_thread() {
  Job job;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  int failed = pthread_create(&thread, &attributes, build, &job);
  pthread_attr_destroy(&attributes);
  // pthread_create returns the error number itself instead of setting errno.
  if (failed != 0) {
    fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(failed));
  }
  pthread_join(thread, nullptr);
  // Empty after a returned error as well as a caught exception. _exit does not flush stdio, so
  // pending output is flushed by hand first.
  if (!job.context) {
    log::flush();
    std::fflush(stdout);
    std::fputs("The generated start-up context panicked during its creation\n", stderr);
    std::fflush(stderr);
    ::_exit(101);
  }
  return std::move(*job.context);
}

}  // namespace quillmark::run
