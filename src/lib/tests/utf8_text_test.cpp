/*
 * Runs each byte sequence through both the strict check and the repairing conversion. Valid input
 * must come back unchanged, while invalid input must show one U+FFFD for each maximal invalid
 * subpart.
 */
#include "lib/utf8_text.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
  std::string lossy;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, ChecksAndRepairs) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
  EXPECT_EQ(utf8_lossy(c.bytes), c.lossy);
}

const std::string kFffd = "\xEF\xBF\xBD";

// The number of replacements depends on how far a sequence stays plausible. E2 82 is a good start
// of three bytes, so the pair yields one U+FFFD; ED allows a second byte up to 9F, so ED A0 80
// fails at once and each of its bytes yields its own.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Text,
    ::testing::Values(Utf8Case{"Ascii", "0\nSECTION\n", true, "0\nSECTION\n"},
                      Utf8Case{"MultiByte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
                      Utf8Case{"Latin1Byte", "caf\xE9!", false, "caf" + kFffd + "!"},
                      Utf8Case{"Overlong", "\xC0\xAF", false, kFffd + kFffd},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false, kFffd + kFffd + kFffd},
                      Utf8Case{"AboveMax", "\xF4\x90\x80\x80", false, kFffd + kFffd + kFffd + kFffd},
                      // A truncated sequence is one maximal subpart: one replacement.
                      Utf8Case{"Truncated", "a\xE2\x82z", false, "a" + kFffd + "z"},
                      Utf8Case{"TruncatedAtEnd", "a\xF0\x9F\x98", false, "a" + kFffd},
                      Utf8Case{"LoneContinuation", "\x80x", false, kFffd + "x"}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vandrel
