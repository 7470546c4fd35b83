// How start-up fails: every failure ends the process with exit status 101
// after one line on standard error.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "framework/app_config.h"

namespace vandrel {

inline constexpr int kStartupFailureStatus = 101;
inline constexpr std::size_t kContextStackSize = std::size_t{8} << 20;

[[noreturn]] void startup_panic(std::string_view message);

// Runs `build` on a thread of its own with `stack_size` bytes of stack and
// waits for it. A thread that cannot be started, or a build that throws,
// ends the process (status 101).
AppContext build_context_on_thread(const std::function<AppContext()>& build,
                                   std::size_t stack_size = kContextStackSize);

// Runs `step`; an exception ends the process with "<what>: <error>".
template <typename Step>
auto or_panic(std::string_view what, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::exception& e) {
    startup_panic(std::string(what) + ": " + e.what());
  } catch (...) {
    startup_panic(std::string(what) + ": unknown error");
  }
}

}  // namespace vandrel
