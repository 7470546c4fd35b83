// The page compiled into the executable. Which page directory fills it is
// chosen at link time: the application links the table built from dist/,
// test hosts link one built from their probe page.
#pragma once

#include <cstdint>
#include <span>

#include "framework/asset_table.h"

namespace vandrel {

extern const AssetTable EMBEDDED_ASSETS;

// The 512 x 512 RGBA PNG that the setup hook puts on the main window.
extern const std::span<const std::uint8_t> WINDOW_ICON_PNG;
// 32 x 32 raw RGBA pixels (4,096 bytes): the default icon of every window.
extern const std::span<const std::uint8_t> DEFAULT_WINDOW_ICON_RGBA;

}  // namespace vandrel
