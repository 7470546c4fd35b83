/*
 * Compares the compiled-in asset table with the page build on disk, and follows a request for "/"
 * to its key and content type.
 */
#include <gtest/gtest.h>

#include "context/embedded_assets.h"
#include "framework/page_protocol.h"
#include "page_files.h"

namespace vandrel {
namespace {

class BuiltPage : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so an unbuilt page gives skips, not
    // failures.
    if (!std::filesystem::exists(std::filesystem::path(VANDREL_PAGE_DIR) / "index.html"))
      GTEST_SKIP() << "the page is not built (npx vite build)";
  }
};

TEST_F(BuiltPage, EveryBuiltFileComesBackByteForByte) {
  testing_support::expect_table_holds_dir(EMBEDDED_ASSETS, VANDREL_PAGE_DIR);
}

TEST_F(BuiltPage, RootServesTheIndexPageAsHtml) {
  auto key = resolve_asset_key(EMBEDDED_ASSETS, normalise_request_path("/"));
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, "/index.html");
  EXPECT_EQ(content_type_for(*key), "text/html");
}

}  // namespace
}  // namespace vandrel
