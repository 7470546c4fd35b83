#pragma once

#include "framework/app_builder.h"

namespace vandrel {

// Setup hook: puts the embedded 512 x 512 icon on the window "main". Any
// failure (no such window, undecodable data, icon refused) leaves the
// default window icon in place.
void setup_window_icon(App& app);

}  // namespace vandrel
