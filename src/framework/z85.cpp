/*
 * Encodes bytes as Z85 text, four bytes to five characters. Five digits are enough for any 32-bit
 * word, since 85^5 is 4437053125, just above 2^32.
 */
#include "framework/z85.h"

#include <stdexcept>

namespace vandrel {

namespace {
constexpr char kAlphabet[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
}

std::string z85_encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) throw std::invalid_argument("z85: length is not a multiple of 4");
  std::string out;
  out.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                         (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    char digits[5];
    // Remainders come out lowest digit first, so the buffer is filled from its end. The word 86
    // gives 1, 1, 0, 0, 0 and reads "00011".
    for (int d = 4; d >= 0; --d) {
      digits[d] = kAlphabet[word % 85];
      word /= 85;
    }
    out.append(digits, 5);
  }
  return out;
}

}  // namespace vandrel
