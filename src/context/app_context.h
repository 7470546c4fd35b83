// The compiled-in application context: configuration, package information,
// default window icon, page resources and permission set.
#pragma once

#include "framework/app_config.h"

namespace vandrel {

inline constexpr const char* kMainWindowLabel = "main";

// Reads nothing from outside the executable; every call gives the same values.
AppContext build_app_context();

}  // namespace vandrel
