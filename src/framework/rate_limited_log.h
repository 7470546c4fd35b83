// A diagnostic line that a hostile page could trigger in a flood: printed at
// most once per interval, with the count of the lines held back since.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vandrel {

class RateLimitedLog {
 public:
  using Sink = std::function<void(const std::string&)>;
  // The default sink is standard error.
  explicit RateLimitedLog(std::chrono::milliseconds interval = std::chrono::seconds(1), Sink sink = {});

  void note(std::string_view line);

 private:
  std::mutex mutex_;
  std::chrono::milliseconds interval_;
  Sink sink_;
  std::chrono::steady_clock::time_point last_{};
  bool printed_ = false;
  std::size_t held_back_ = 0;
};

}  // namespace vandrel
