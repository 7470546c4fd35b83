// The command handler that the framework calls for every page request that
// names no service.
#pragma once

#include "framework/request.h"
#include "permissions/fs_scope.h"

namespace vandrel {

// True when `request` names one of the host's own commands (it is then
// answered); false for any other name, which the framework answers itself.
bool handle_invoke(const Request& request, Reply reply, const permissions::FsScope& scope);

}  // namespace vandrel
