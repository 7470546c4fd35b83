/*
 * Runs posted jobs one after another on a worker thread started by the constructor, with one mutex
 * guarding the job list and the stop flag.
 */
#include "framework/command_queue.h"

#include <pthread.h>

namespace vandrel {

CommandQueue::CommandQueue() : worker_([this] { loop(); }) {}

CommandQueue::~CommandQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void CommandQueue::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CommandQueue::loop() {
  pthread_setname_np(pthread_self(), "vandrel-command");
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs with the mutex released, so a job may itself post without deadlock.
    job();
  }
}

}  // namespace vandrel
