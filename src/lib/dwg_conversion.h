// DWG to DXF through LibreDWG's `dwg2dxf`. The converter writes its output
// beside the file it is given, so it is given a copy in a private temporary
// folder: nothing beside the user's drawing is read, overwritten or deleted.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "permissions/fs_scope.h"

namespace vandrel {

struct DwgConversionLimits {
  // Large drawings take seconds; a converter that hangs must not hold the
  // host's command thread for ever.
  std::chrono::milliseconds timeout{std::chrono::minutes(2)};
};

// The whole DXF text converted from the drawing at `dwg_path`, which must lie
// inside `scope`. Throws CommandError with the page's text.
std::string convert_dwg_to_dxf(std::string_view dwg_path, const permissions::FsScope& scope,
                               const DwgConversionLimits& limits = {});

// At most this much of the converter's standard error goes into the page's
// error text.
inline constexpr std::size_t kShownErrorBytes = 4096;

// The four-line hint shown when no `dwg2dxf` is on the search path.
std::string missing_converter_message();

}  // namespace vandrel
