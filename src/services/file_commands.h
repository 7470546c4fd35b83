// The commands of the "fs" service, on paths that the file-system scope
// allows. GTK-free; the service runs them off the main thread.
#pragma once

#include <string_view>

#include "framework/request.h"
#include "permissions/fs_scope.h"

namespace vandrel::services {

// `command` is the part after "plugin:fs|". Every failure, a refused path
// included, comes back as the answer's error text.
Answer run_file_command(std::string_view command, const Request& request, const permissions::FsScope& scope);

}  // namespace vandrel::services
