// Z85 text for binary keys (the invoke key is 16 random bytes -> 20 chars).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vandrel {

// Length must be a multiple of 4: each big-endian 32-bit word becomes five
// base-85 digits, most significant first. Throws std::invalid_argument otherwise.
std::string z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace vandrel
