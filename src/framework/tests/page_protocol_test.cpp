/*
 * Checks the text rules for serving the app's pages: how a request path becomes an asset key,
 * which content type a key gets, what the content security policy permits, and how invalid UTF-8
 * is replaced. The first two are tables of input and expected output. The policy test parses the
 * header text back into directives, so it does not depend on their order or spacing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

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

// The order of the steps shows in the edge cases. "/" loses its trailing slash, is then empty and
// becomes "index.html". "//" loses one slash, leaving "/", which is not empty, so no default
// applies; removing the leading slash then gives an empty key.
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

// The extension is matched without regard to case (".CSS"), and only the last one counts
// ("wall.vandra.json" is JSON). A dot in a directory name is no extension, so "/dir.d/noext" falls
// back to the generic binary type.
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

// The policy's directives by name, each with its source list.
std::map<std::string, std::vector<std::string>> directives(const std::string& policy) {
  std::map<std::string, std::vector<std::string>> out;
  std::istringstream parts(policy);
  for (std::string part; std::getline(parts, part, ';');) {
    std::istringstream words(part);
    std::string name;
    words >> name;
    // Extraction skips the blanks after each semicolon. An entry is created only when a source is
    // read, so a directive without sources does not appear in the map, and at() on it throws and
    // fails the test.
    for (std::string word; words >> word;) out[name].push_back(word);
  }
  return out;
}

TEST(ContentSecurityPolicy, AllowsOnlyTheAppBlobAndDataAndInlineScriptsByHash) {
  const std::string hash = "'sha256-vLmVaJpNLcha8tRePK1WmrUjy/pAG93Vkkkx7nJBjKM='";
  const auto policy = directives(content_security_policy(hash));
  for (const auto& [name, sources] : policy) {
    for (const std::string& source : sources) {
      // Nothing from outside: no host, no scheme but the app's own, blob: and data:.
      const bool keyword = source.front() == '\'';
      EXPECT_TRUE(keyword || source == "blob:" || source == "data:") << name << " " << source;
      EXPECT_NE(source, "'unsafe-eval'") << name;
    }
  }
  const auto& scripts = policy.at("script-src");
  EXPECT_EQ(std::count(scripts.begin(), scripts.end(), "'unsafe-inline'"), 0);
  EXPECT_EQ(std::count(scripts.begin(), scripts.end(), hash), 1);
  EXPECT_EQ(std::count(scripts.begin(), scripts.end(), "'wasm-unsafe-eval'"), 1);
  // Whole vectors are compared here, so an added source or a changed order fails the test, unlike
  // the counts above.
  EXPECT_EQ(policy.at("connect-src"), (std::vector<std::string>{"'self'", "blob:", "data:"}));
  EXPECT_EQ(policy.at("default-src"), (std::vector<std::string>{"'self'"}));
  EXPECT_EQ(policy.at("object-src"), (std::vector<std::string>{"'none'"}));
  // Without hashes the script list is only the app's own files.
  EXPECT_EQ(directives(content_security_policy("")).at("script-src"),
            (std::vector<std::string>{"'self'", "'wasm-unsafe-eval'"}));
}

// The number of U+FFFD characters depends on how far a sequence was valid. E2 82 is a correct
// start cut short and gives one. C0 can never begin a character and AF cannot stand alone, giving
// two. ED may not be followed by A0, so the surrogate's three bytes are replaced one by one.
TEST(LossyUtf8, ReplacesEachBadSequenceOnceAndKeepsValidText) {
  EXPECT_EQ(lossy_utf8("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(lossy_utf8("\xE2\x82"), "\xEF\xBF\xBD");          // truncated three-byte sequence
  EXPECT_EQ(lossy_utf8("a\xC0\xAF" "b"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");  // overlong form
  EXPECT_EQ(lossy_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
}

}  // namespace
}  // namespace vandrel
