// The commands of the "fs" service, on paths that the file-system scope
// allows. GTK-free; the service runs them off the main thread. Every command
// opens what the scope checked through descriptors, never following a link,
// and reads and writes only regular files. Reads answer binary JSON, which
// the bridge carries as base64 and the page receives as a Uint8Array.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/request.h"
#include "permissions/fs_scope.h"

namespace vandrel::services {

// Reads of larger files are refused with a message that names the limit.
inline constexpr std::uint64_t kMaxReadBytes = 512ull * 1024 * 1024;

// `command` is the part after "plugin:fs|". Every failure, a refused path
// included, comes back as the answer's error text.
Answer run_file_command(std::string_view command, const Request& request, const permissions::FsScope& scope);

}  // namespace vandrel::services
