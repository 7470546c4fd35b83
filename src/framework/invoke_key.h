#pragma once

#include <string>

namespace vandrel {

// 16 bytes from the OS random source as 20 characters of Z85. Throws
// std::system_error when the source fails.
std::string draw_invoke_key();

}  // namespace vandrel
