// What a page or a drop can throw at the window: the drop's address list and
// the diagnostic line of dropped messages.
#include <gtest/gtest.h>

#include <thread>

#include "framework/drop_uris.h"
#include "framework/rate_limited_log.h"

namespace vandrel {
namespace {

TEST(DropUris, OnlyLocalFileAddressesBecomePaths) {
  const std::vector<std::string> uris = {
      "file:///home/u/plan.vandra.json",
      "file://localhost/home/u/with%20blank.thmx",
      "file://LOCALHOST/home/u/upper.dxf",
      "file://otherhost/home/u/remote.dxf",   // another machine's file
      "file://evil.example/etc/passwd",
      "https://example.com/x.dxf",
      "file:relative",
      "",
  };
  const std::vector<std::filesystem::path> expected = {
      "/home/u/plan.vandra.json", "/home/u/with blank.thmx", "/home/u/upper.dxf"};
  EXPECT_EQ(local_paths_from_uris(uris), expected);
}

TEST(RateLimitedLog, AFloodPrintsOneLineAndCountsTheRestOnTheNext) {
  std::vector<std::string> printed;
  RateLimitedLog log(std::chrono::milliseconds(200), [&](const std::string& line) { printed.push_back(line); });
  for (int i = 0; i < 100000; ++i) log.note("dropped");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], "dropped");
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  log.note("dropped");
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[1], "dropped (and 99999 more like it)");
}

}  // namespace
}  // namespace vandrel
