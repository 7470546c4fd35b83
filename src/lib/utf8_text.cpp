#include "lib/utf8_text.h"

namespace vandrel {
namespace {

// Length of the valid sequence at the start of `s`, or 0 with `invalid_length`
// set to the bytes of the maximal invalid subpart (at least one).
size_t valid_sequence(std::string_view s, size_t& invalid_length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  invalid_length = 1;
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    const bool ok = i < s.size() && (i == 1 ? byte(i) >= lo && byte(i) <= hi : byte(i) >= 0x80 && byte(i) <= 0xBF);
    if (!ok) {
      invalid_length = i;
      return 0;
    }
  }
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  size_t invalid = 0;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = valid_sequence(bytes.substr(i), invalid);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t invalid = 0;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = valid_sequence(bytes.substr(i), invalid);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      i += invalid;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace vandrel
