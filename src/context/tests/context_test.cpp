/*
 * Checks what build_app_context returns: the names and versions, the single window's settings, the
 * icons and the gate. Each test builds its own context, so neither relies on the other having run.
 */
#include <gtest/gtest.h>

#include "context/app_context.h"
#include "context/embedded_assets.h"
#include "framework/command_gate.h"

namespace vandrel {
namespace {

TEST(AppContext, HoldsTheOneMainWindowOfTheConfiguration) {
  const AppContext context = build_app_context();
  EXPECT_EQ(context.config.product_name, "Vandrel");
  EXPECT_EQ(context.config.version, VANDREL_TEST_VERSION);
  EXPECT_EQ(context.package.version, context.config.version);
  // An ASSERT, because an empty list would make the windows[0] below read out of range.
  ASSERT_EQ(context.config.windows.size(), 1u);
  const WindowConfig& w = context.config.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Vandrel \xE2\x80\x94 2D Heat Transfer Analysis");
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 800);
  EXPECT_TRUE(w.center && w.create && w.resizable && w.decorations && w.drag_drop);
  EXPECT_FALSE(w.fullscreen || w.maximized || w.transparent || w.always_on_top || w.zoom_hotkeys || w.incognito);
  // Compared by address: the context has to point at the compiled-in table itself.
  EXPECT_EQ(context.assets, &EMBEDDED_ASSETS);
}

TEST(AppContext, CarriesTheIconsAndAGateThatRefusesUngrantedCommands) {
  const AppContext context = build_app_context();
  EXPECT_EQ(context.default_window_icon.rgba.size(), 32u * 32u * 4u);
  EXPECT_EQ(context.default_window_icon.width, 32);
  // PNG signature, then IHDR: 512 x 512, bit depth 8, colour type 6 (RGBA), not interlaced.
  ASSERT_GT(WINDOW_ICON_PNG.size(), 33u);
  // 29 bytes are the 8 of the signature, 4 of length, 4 of chunk type and 13 of IHDR data. The
  // width bytes 0, 0, 2, 0 are big-endian: 2 * 256 = 512.
  const std::vector<std::uint8_t> head(WINDOW_ICON_PNG.begin(), WINDOW_ICON_PNG.begin() + 29);
  const std::vector<std::uint8_t> expected{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D',
                                           'R',  0,   0,   2,   0,    0,    0,    2,    0, 8, 6, 0, 0, 0};
  EXPECT_EQ(head, expected);
  ASSERT_TRUE(context.gate);
  EXPECT_EQ(context.gate->check("main", "plugin:fs|remove"), "Command plugin:fs|remove not allowed by ACL");
}

}  // namespace
}  // namespace vandrel
