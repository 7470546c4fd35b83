/*
 * Passes a line on once the interval has run out and counts it otherwise. The mutex stays held
 * while the sink runs, so a sink must not call note on the same object.
 */
#include "framework/rate_limited_log.h"

#include <iostream>

namespace vandrel {

RateLimitedLog::RateLimitedLog(std::chrono::milliseconds interval, Sink sink)
    : interval_(interval), sink_(sink ? std::move(sink) : [](const std::string& line) { std::cerr << line << "\n"; }) {}

void RateLimitedLog::note(std::string_view line) {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  // printed_ lets the first line through however close the clock still is to its epoch.
  if (printed_ && now - last_ < interval_) {
    ++held_back_;
    return;
  }
  std::string text(line);
  if (held_back_ > 0) text += " (and " + std::to_string(held_back_) + " more like it)";
  held_back_ = 0;
  printed_ = true;
  last_ = now;
  sink_(text);
}

}  // namespace vandrel
