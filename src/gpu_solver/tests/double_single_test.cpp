/*
 * Checks the split into float pairs and the way back: the precision kept, the zero remainder of
 * exact floats, and the pair count that limits the join.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "double_single.h"

namespace vandrel::gpu {
namespace {

TEST(DoubleSingle, RoundTripKeepsAbout48Bits) {
  const std::vector<double> values = {M_PI, -1.0 / 3.0, 273.15 + 1e-9, 1e-7 * M_E, 123456.789012345, 0.0};
  const auto pairs = to_double_single(values);
  ASSERT_EQ(pairs.size(), 2 * values.size());
  const auto back = from_double_single(pairs.data(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    // The bound is relative, |value| times 2^-48, so it is 0 for the entry 0.0, which must come
    // back exactly.
    EXPECT_LE(std::abs(back[i] - values[i]), std::ldexp(std::abs(values[i]), -48)) << values[i];
    EXPECT_EQ(pairs[2 * i], static_cast<float>(values[i]));
  }
}

TEST(DoubleSingle, ExactFloatsHaveZeroLowPart) {
  const auto pairs = to_double_single({0.5, -3.0, 1024.25});
  // Odd positions hold the lo parts.
  for (size_t i = 1; i < pairs.size(); i += 2) EXPECT_EQ(pairs[i], 0.0f);
}

TEST(DoubleSingle, OnlyTheFirstNPairsComeBack) {
  const auto pairs = to_double_single({1.0, 2.0, 3.0});
  EXPECT_EQ(from_double_single(pairs.data(), 2), (std::vector<double>{1.0, 2.0}));
}

}  // namespace
}  // namespace vandrel::gpu
