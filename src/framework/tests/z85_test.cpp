/*
 * Pins z85_encode to known byte and text pairs, including empty input and the smallest and largest
 * words, and checks that it throws on partial words. It also checks the form of draw_invoke_key:
 * 20 characters, all from the Z85 alphabet.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/invoke_key.h"
#include "framework/z85.h"

namespace vandrel {
namespace {

struct Z85Case {
  std::vector<std::uint8_t> bytes;
  std::string text;
};
void PrintTo(const Z85Case& c, std::ostream* os) { *os << c.text; }

class Z85Vectors : public testing::TestWithParam<Z85Case> {};

TEST_P(Z85Vectors, EncodesBigEndianWordsMostSignificantDigitFirst) {
  EXPECT_EQ(z85_encode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Known, Z85Vectors,
    testing::Values(Z85Case{{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}, "HelloWorld"},
                    Z85Case{{0, 0, 0, 0}, "00000"},
                    Z85Case{{0xFF, 0xFF, 0xFF, 0xFF}, "%nSc0"},
                    Z85Case{{}, ""}));

TEST(Z85, RefusesLengthsThatAreNotWholeWords) {
  std::vector<std::uint8_t> three{1, 2, 3};
  EXPECT_THROW(z85_encode(three), std::invalid_argument);
}

TEST(InvokeKey, IsTwentyZ85CharactersAndDiffersPerDraw) {
  const std::string alphabet =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  std::set<std::string> keys;
  // The set drops duplicates, so a final size of 8 proves that no two draws were equal.
  for (int i = 0; i < 8; ++i) {
    std::string key = draw_invoke_key();
    ASSERT_EQ(key.size(), 20u);
    EXPECT_EQ(key.find_first_not_of(alphabet), std::string::npos) << key;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 8u);
}

}  // namespace
}  // namespace vandrel
