/*
 * Checks glob_match against a table of patterns and paths, one test per row, and then checks that
 * a name passed through glob_escape matches itself and not the names its special characters would
 * otherwise reach.
 */
#include "permissions/glob_pattern.h"

#include <gtest/gtest.h>

namespace vandrel::permissions {
namespace {

struct GlobCase {
  const char* pattern;
  const char* text;
  bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GlobCase.
void PrintTo(const GlobCase& c, std::ostream* os) { *os << c.pattern << " ~ " << c.text; }

class GlobMatch : public ::testing::TestWithParam<GlobCase> {};

TEST_P(GlobMatch, AnswersAsExpected) {
  const GlobCase& c = GetParam();
  EXPECT_EQ(glob_match(c.pattern, c.text), c.matches) << c.pattern << " vs " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Patterns, GlobMatch,
                         ::testing::Values(GlobCase{"/a/*", "/a/b", true}, GlobCase{"/a/*", "/a/b/c", false},
                                           GlobCase{"/a/**", "/a/b/c/d", true}, GlobCase{"/a/**", "/ab/c", false},
                                           GlobCase{"/a/**/d", "/a/d", true}, GlobCase{"/a/**/d", "/a/b/c/d", true},
                                           GlobCase{"/a/?", "/a/b", true}, GlobCase{"/a/?", "/a/", false},
                                           GlobCase{"/a?b", "/a/b", false}, GlobCase{"/w[ae]d", "/wed", true},
                                           GlobCase{"/w[!ae]d", "/wed", false}, GlobCase{"/w[a-f]d", "/wcd", true},
                                           GlobCase{"/w[ed", "/w[ed", true}, GlobCase{"/a\\*", "/a*", true},
                                           GlobCase{"/a\\*", "/ab", false}, GlobCase{"/a", "/a/b", false}));

TEST(GlobEscape, MatchesOnlyTheLiteral) {
  for (const char* name : {"/t/w[e]d", "/t/st*r", "/t/q?", "/t/back\\slash", "/t/br]ck"}) {
    const std::string escaped = glob_escape(name);
    EXPECT_TRUE(glob_match(escaped, name)) << name;
    EXPECT_TRUE(glob_match(escaped + "/**", std::string(name) + "/x/y")) << name;
  }
  // Unescaped, "[e]" is a set holding one letter and would match "/t/wed".
  EXPECT_FALSE(glob_match(glob_escape("/t/w[e]d"), "/t/wed"));
  EXPECT_FALSE(glob_match(glob_escape("/t/st*r") + "/**", "/t/star/x"));
  EXPECT_FALSE(glob_match(glob_escape("/t/q?") + "/*", "/t/qx/y"));
}

}  // namespace
}  // namespace vandrel::permissions
