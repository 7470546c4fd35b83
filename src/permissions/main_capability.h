// The permission set of the main window as the framework's command gate.
#pragma once

#include <memory>

#include "framework/command_gate.h"

namespace vandrel {

std::shared_ptr<const CommandGate> main_capability_gate();

}  // namespace vandrel
