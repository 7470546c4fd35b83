// A named service whose commands the page calls as "plugin:<name>|<command>".
//
// Usage:
//   class FsService final : public vandrel::Service {
//     std::string name() const override { return "fs"; }
//     void handle(std::string_view command, Request request,
//                 Window& window, Reply reply) override { ... }
//   };
//   builder.register_service(std::make_shared<FsService>(scope));
//
// Threads: every method is called on the GTK main thread. `handle` may answer
// at once or later from any thread (Reply is thread-safe); blocking work
// belongs on a thread of the service's own. The framework has already
// consulted the CommandGate for the full command name before `handle` runs;
// a command the service does not know must be rejected by the service with
// vandrel::command_not_found(request.command).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/request.h"

namespace vandrel {

class Window;

class Service {
 public:
  virtual ~Service() = default;

  // The "<name>" in "plugin:<name>|<command>".
  virtual std::string name() const = 0;

  // JavaScript injected into every page load at document start, before the
  // page's own scripts and after the host bridge (window.__VANDREL_HOST__).
  virtual std::string init_script() const { return {}; }

  // `command` is the part after "|"; `request.command` is the full name.
  // The request is the service's own: it may move it to a thread.
  virtual void handle(std::string_view command, Request request, Window& window, Reply reply) = 0;

  // Files dropped onto `window` (the drop itself, not drag-over), local
  // paths in the order the drop gave them.
  virtual void on_files_dropped(const std::vector<std::filesystem::path>& paths, Window& window) {
    (void)paths;
    (void)window;
  }
};

// The framework's rejection texts, shared with handlers so they stay exact
// (inline, so a library that only names them needs no framework link).
inline std::string command_not_found(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}
inline std::string command_not_allowed(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace vandrel
