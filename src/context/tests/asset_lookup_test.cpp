/*
 * Checks how request paths map to the files of the embedded page, and that the table holds what
 * its source directory holds. A path is first normalised and then resolved to an entry's key,
 * while get_asset is given a key directly. The expected keys and hashes belong to the fixture
 * page, so changing its file names or inline scripts means changing them here.
 */
#include <gtest/gtest.h>

#include "context/embedded_assets.h"
#include "framework/page_protocol.h"
#include "page_files.h"

namespace vandrel {
namespace {

struct LookupCase {
  std::string uri_path;
  std::string served_key;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LookupCase.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.uri_path << '"'; }

class PageProtocolLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(PageProtocolLookup, ServesTheFirstKeyThatExists) {
  auto key = resolve_asset_key(EMBEDDED_ASSETS, normalise_request_path(GetParam().uri_path));
  // Ends the test when no key was found, before the result is dereferenced.
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, GetParam().served_key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageProtocolLookup,
    testing::Values(LookupCase{"", "/index.html"}, LookupCase{"/", "/index.html"},
                    LookupCase{"/examples/Divider_CMA.thmx", "/examples/Divider_CMA.thmx"},
                    LookupCase{"/examples/missing.json", "/index.html"},  // last fall-back, not a failure
                    LookupCase{"/assets/app-1a2b", "/index.html"},        // no ".js" is tried
                    LookupCase{"/examples/with%20blank.json", "/examples/with blank.json"},
                    LookupCase{"/about", "/about.html"}, LookupCase{"/about.html/", "/about.html"},
                    LookupCase{"/docs", "/docs/index.html"}, LookupCase{"/docs/", "/docs/index.html"},
                    LookupCase{"/Index.html", "/index.html"},  // keys are case-sensitive
                    LookupCase{"/empty.txt", "/empty.txt"}));

TEST(EmbeddedAssets, EveryFileUnpacksByteForByteAndNothingElseIsThere) {
  testing_support::expect_table_holds_dir(EMBEDDED_ASSETS, VANDREL_PAGE_DIR);
  EXPECT_FALSE(get_asset(EMBEDDED_ASSETS, "index.html"));  // keys begin with "/"
  EXPECT_FALSE(get_asset(EMBEDDED_ASSETS, "/examples/Divider_cma.thmx"));
}

TEST(EmbeddedAssets, ListsOneSha256HashPerScript) {
  ASSERT_EQ(EMBEDDED_ASSETS.script_hashes.size(), 1u);
  const std::string_view hash = EMBEDDED_ASSETS.script_hashes[0];
  // 8 characters of opening quote and prefix, 44 of Base64 for 32 bytes, and the closing quote
  // make 53.
  EXPECT_EQ(hash.size(), 53u);
  EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("'")) << hash;
}

TEST(EmbeddedAssets, HtmlEntriesCarryTheHashesOfTheirInlineScriptsOnly) {
  // The fixture page has two inline scripts (one in capitals, one a module)
  // and one with a src, which is no inline script.
  EXPECT_EQ(inline_script_hashes(EMBEDDED_ASSETS, "/index.html"),
            "'sha256-vLmVaJpNLcha8tRePK1WmrUjy/pAG93Vkkkx7nJBjKM=' "
            "'sha256-cxX98D0j2EA9quSfM96Z1VBALX/P3RTBPy+5jDQaLhM='");
  // A page without inline scripts and a file that is not HTML both give an empty string.
  EXPECT_EQ(inline_script_hashes(EMBEDDED_ASSETS, "/about.html"), "");
  EXPECT_EQ(inline_script_hashes(EMBEDDED_ASSETS, "/assets/app-1a2b.js"), "");
}

TEST(EmbeddedAssets, DamagedDataIsNoAsset) {
  const AssetEntry& real = EMBEDDED_ASSETS.entries[0];
  std::vector<std::uint8_t> damaged(real.compressed.begin(), real.compressed.end());
  // Half of the compressed bytes are cut off, while the key and the stated size stay real, so the
  // lookup finds the entry and must fail on its data.
  damaged.resize(damaged.size() / 2);
  const AssetEntry entry{real.key, damaged, real.size, {}};
  const AssetTable table{std::span(&entry, 1), {}};
  EXPECT_FALSE(get_asset(table, real.key));
}

}  // namespace
}  // namespace vandrel
