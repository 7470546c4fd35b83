/*
 * Checks that each kernel's text starts with the shared "ds" section, has no template or section
 * marker left, defines a main function, and that an unknown section throws.
 */
#include <gtest/gtest.h>

#include "kernels.h"

namespace vandrel::gpu {
namespace {

TEST(Kernels, EveryKernelIsTheHelpersThenItsOwnFilledText) {
  const std::string_view helpers = kernel_section("ds");
  for (const char* name : {"spmv", "dot", "reduce", "alpha", "update_xr", "beta", "update_p", "selftest"}) {
    const std::string text = kernel_text(name);
    // With position 0, rfind can match only at the very start, making this a prefix test.
    EXPECT_EQ(text.rfind(helpers, 0), 0u) << name;
    EXPECT_EQ(text.find("{{"), std::string::npos) << name;
    EXPECT_EQ(text.find("//#section"), std::string::npos) << name;
    EXPECT_NE(text.find("fn main("), std::string::npos) << name;
  }
  EXPECT_NE(kernel_text("dot").find("array<vec2<f32>, 256>"), std::string::npos);
  EXPECT_NE(kernel_text("reduce").find("stride = 128u"), std::string::npos);
  EXPECT_THROW(kernel_section("missing"), std::out_of_range);
}

}  // namespace
}  // namespace vandrel::gpu
