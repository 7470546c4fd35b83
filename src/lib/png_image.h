#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <span>

#include "framework/gobject_ptr.h"

namespace vandrel {

// Decodes PNG bytes into an RGBA image; null when the data is not a PNG
// that decodes whole.
GObjectPtr<GdkPixbuf> decode_png_rgba(std::span<const std::uint8_t> png);

}  // namespace vandrel
