// The permission check for service commands, consulted exactly once per call
// at the dispatch point, before the service runs. Host commands (those that
// are not "plugin:...") never pass through it.
//
// Usage (the permission library implements it):
//   class MainCapabilityGate final : public vandrel::CommandGate {
//     std::optional<std::string> check(std::string_view window,
//                                      std::string_view command) const override {
//       return granted(window, command) ? std::nullopt
//                                       : std::optional(vandrel::command_not_allowed(command));
//     }
//   };
// The application context carries the gate (AppContext::gate); without one
// the framework uses DenyAllServicesGate, which refuses every service command.
// The context glue expects the permission library (target vandrel_permissions)
// to declare in "permissions/main_capability.h":
//   std::shared_ptr<const vandrel::CommandGate> vandrel::main_capability_gate();
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/service.h"

namespace vandrel {

class CommandGate {
 public:
  virtual ~CommandGate() = default;
  // nullopt allows the call; otherwise the text the page's promise rejects with.
  virtual std::optional<std::string> check(std::string_view window_label, std::string_view command) const = 0;
};

class DenyAllServicesGate final : public CommandGate {
 public:
  std::optional<std::string> check(std::string_view, std::string_view command) const override {
    return command_not_allowed(command);
  }
};

}  // namespace vandrel
