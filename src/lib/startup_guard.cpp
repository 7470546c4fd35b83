/*
 * Ends a failed start with a message and a status, and builds the application context on a thread
 * with a chosen stack size. Thread and caller share a ContextJob on the caller's stack; the join
 * keeps it alive and comes before the result is read.
 */
#include "lib/startup_guard.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

namespace vandrel {

namespace {
struct ContextJob {
  const std::function<AppContext()>* build;
  std::optional<AppContext> result;
};

void* run_context_job(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  pthread_setname_np(pthread_self(), "vandrel-context");
  try {
    job->result = (*job->build)();
  } catch (...) {
    job->result.reset();
  }
  return nullptr;
}
}  // namespace

void startup_panic(std::string_view message) {
  std::cerr << "vandrel: " << message << std::endl;
  std::exit(kStartupFailureStatus);
}

AppContext build_context_on_thread(const std::function<AppContext()>& build, std::size_t stack_size) {
  ContextJob job{&build, std::nullopt};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stack_size);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, run_context_job, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) startup_panic(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  if (!job.result) startup_panic("the generated application context panicked during creation");
  return std::move(*job.result);
}

}  // namespace vandrel
