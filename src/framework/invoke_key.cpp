/*
 * Draws the key's bytes from the kernel and encodes them as text.
 */
#include "framework/invoke_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "framework/z85.h"

namespace vandrel {

std::string draw_invoke_key() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so it is called
  // until the array is full.
  while (filled < bytes.size()) {
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "random source");
    }
    filled += static_cast<std::size_t>(got);
  }
  return z85_encode(bytes);
}

}  // namespace vandrel
