// The host's own commands: `check_gpu`, `solve_gpu` and `convert_dwg_to_dxf`.
// They need no grant of the permission set; the DWG conversion still reads
// only drawings inside the file-system scope.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/request.h"
#include "permissions/fs_scope.h"

namespace vandrel {

// The answer to a host command, or nothing when `command` is none of the
// three. Names are compared whole and case-sensitively.
std::optional<Answer> run_host_command(const std::string& command, const nlohmann::json& args,
                                       const permissions::FsScope& scope);

}  // namespace vandrel
