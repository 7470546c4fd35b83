/*
 * Adapts the fixed main capability to the command gate interface: an empty answer lets the command
 * through, a text is the refusal. The gate holds no state of its own.
 */
#include "permissions/main_capability.h"

#include "permissions/capability.h"

namespace vandrel {
namespace {

class MainCapabilityGate final : public CommandGate {
 public:
  std::optional<std::string> check(std::string_view window_label, std::string_view command) const override {
    if (permissions::is_granted(permissions::MAIN_CAPABILITY, window_label, command)) return std::nullopt;
    return permissions::acl_refusal_message(command);
  }
};

}  // namespace

std::shared_ptr<const CommandGate> main_capability_gate() { return std::make_shared<const MainCapabilityGate>(); }

}  // namespace vandrel
