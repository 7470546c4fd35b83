// Strict UTF-8 checks for text coming from outside programs.
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

bool is_valid_utf8(std::string_view bytes);

// Every invalid sequence (each maximal invalid subpart) becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vandrel
