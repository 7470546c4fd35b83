// One worker thread that runs jobs in the order they were posted, so host
// commands never run on the GTK main thread and never run two at once.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vandrel {

class CommandQueue {
 public:
  CommandQueue();
  ~CommandQueue();  // finishes the running job, drops the rest, joins
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  void post(std::function<void()> job);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vandrel
