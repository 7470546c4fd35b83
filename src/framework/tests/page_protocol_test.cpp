#include <gtest/gtest.h>

#include "framework/page_protocol.h"

namespace vandrel {
namespace {

struct PathCase {
  std::string uri_path;
  std::string normalised;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.uri_path << '"'; }

class NormaliseRequestPath : public testing::TestWithParam<PathCase> {};

TEST_P(NormaliseRequestPath, FollowsTrailingSlashDecodeEmptyAndLeadingSlashRules) {
  EXPECT_EQ(normalise_request_path(GetParam().uri_path), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseRequestPath,
    testing::Values(PathCase{"", "index.html"}, PathCase{"/", "index.html"},
                    PathCase{"/index.html", "index.html"}, PathCase{"/assets/", "assets"},
                    PathCase{"/examples/a%20b.json", "examples/a b.json"},
                    PathCase{"/x%2Fy", "x/y"},                      // an escaped slash is a slash after decoding
                    PathCase{"/bad%FFbyte", "bad\xEF\xBF\xBD" "byte"},  // invalid UTF-8 -> U+FFFD
                    PathCase{"/caf%C3%A9", "caf\xC3\xA9"},
                    PathCase{"/100%", "100%"}, PathCase{"/%zz", "%zz"},  // stray percent signs stay
                    PathCase{"//", ""}));  // emptiness is judged before the leading "/" goes

struct TypeCase {
  std::string key;
  std::string type;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.key; }

class ContentTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(ContentTypes, FitTheKindOfFile) { EXPECT_EQ(content_type_for(GetParam().key), GetParam().type); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentTypes,
    testing::Values(TypeCase{"/index.html", "text/html"}, TypeCase{"/assets/index-AbC1.js", "text/javascript"},
                    TypeCase{"/assets/mesher.wasm", "application/wasm"}, TypeCase{"/assets/x.CSS", "text/css"},
                    TypeCase{"/examples/wall.vandra.json", "application/json"},
                    TypeCase{"/favicon.svg", "image/svg+xml"}, TypeCase{"/favicon.png", "image/png"},
                    TypeCase{"/favicon.ico", "image/x-icon"},
                    TypeCase{"/examples/Divider_CMA.thmx", "application/xml"},
                    TypeCase{"/LICENSE", "application/octet-stream"},
                    TypeCase{"/dir.d/noext", "application/octet-stream"}));

TEST(LossyUtf8, ReplacesEachBadSequenceOnceAndKeepsValidText) {
  EXPECT_EQ(lossy_utf8("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(lossy_utf8("\xE2\x82"), "\xEF\xBF\xBD");          // truncated three-byte sequence
  EXPECT_EQ(lossy_utf8("a\xC0\xAF" "b"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");  // overlong form
  EXPECT_EQ(lossy_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
}

}  // namespace
}  // namespace vandrel
