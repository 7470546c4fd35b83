/*
 * Splits doubles into float pairs and joins them again.
 */
#include "double_single.h"

namespace vandrel::gpu {

std::vector<float> to_double_single(const std::vector<double>& values) {
  std::vector<float> pairs(values.size() * 2);
  for (size_t i = 0; i < values.size(); ++i) {
    const auto hi = static_cast<float>(values[i]);
    pairs[2 * i] = hi;
    // Subtracting in 64 bits keeps what the float rounding dropped: 16777217 gives hi 16777216 and
    // lo 1.
    pairs[2 * i + 1] = static_cast<float>(values[i] - static_cast<double>(hi));
  }
  return pairs;
}

std::vector<double> from_double_single(const float* data, size_t n) {
  std::vector<double> values(n);
  for (size_t i = 0; i < n; ++i) {
    values[i] = static_cast<double>(data[2 * i]) + static_cast<double>(data[2 * i + 1]);
  }
  return values;
}

}  // namespace vandrel::gpu
