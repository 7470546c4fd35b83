// The permission set of the main window: which service commands
// ("plugin:<service>|<command>") the page may call. It is fixed at build time;
// the host's own commands are outside it.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::permissions {

struct Capability {
  std::string identifier;
  std::vector<std::string> windows;  // glob patterns over window labels
  std::set<std::string, std::less<>> granted;
};

extern const Capability MAIN_CAPABILITY;

bool is_granted(const Capability& capability, std::string_view window_label, std::string_view command);

// "Command {command} not allowed by ACL".
std::string acl_refusal_message(std::string_view command);

}  // namespace vandrel::permissions
