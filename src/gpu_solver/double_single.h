// Double-single values: a pair (hi, lo) of 32-bit floats whose sum carries a
// 64-bit value to about 48 significant bits. Arrays are interleaved hi, lo.
#pragma once

#include <cstddef>
#include <vector>

namespace vandrel::gpu {

std::vector<float> to_double_single(const std::vector<double>& values);
// The first n pairs of data widened and summed in 64-bit arithmetic.
std::vector<double> from_double_single(const float* data, size_t n);

}  // namespace vandrel::gpu
