/*
 * Checks PNG decoding against the embedded window icon, then the hook that puts that icon on the
 * main window. The decoding tests feed the real bytes and three damaged inputs straight to the
 * decoder. The hook runs against a fake app whose lookup hands back a window that records the
 * width it was given, so no display is needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "context/embedded_assets.h"
#include "framework/window.h"
#include "lib/png_image.h"
#include "lib/window_icon.h"

namespace vandrel {
namespace {

std::vector<std::uint8_t> icon_bytes() { return {WINDOW_ICON_PNG.begin(), WINDOW_ICON_PNG.end()}; }

TEST(PngImage, DecodesTheWindowIconAsRgba512) {
  GObjectPtr<GdkPixbuf> icon = decode_png_rgba(WINDOW_ICON_PNG);
  ASSERT_TRUE(icon);
  EXPECT_EQ(gdk_pixbuf_get_width(icon.get()), 512);
  EXPECT_EQ(gdk_pixbuf_get_height(icon.get()), 512);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon.get()));
  EXPECT_EQ(gdk_pixbuf_get_n_channels(icon.get()), 4);
}

TEST(PngImage, DamagedDataGivesNoImage) {
  std::vector<std::vector<std::uint8_t>> damaged;
  auto truncated = icon_bytes();
  truncated.resize(truncated.size() / 2);
  damaged.push_back(truncated);
  auto bad_signature = icon_bytes();
  // Byte 1 is the 'P' of the PNG signature; the length stays intact, so this case differs from the
  // truncated one.
  bad_signature[1] = 'X';
  damaged.push_back(bad_signature);
  // Empty input must give a null result too. The size printed on failure tells the three cases
  // apart: half, full or 0.
  damaged.push_back({});
  for (const auto& bytes : damaged) EXPECT_FALSE(decode_png_rgba(bytes)) << bytes.size();
}

class RecordingWindow final : public Window {
 public:
  const std::string& label() const override { return label_; }
  GtkWindow* gtk_window() const override { return nullptr; }
  WebKitWebView* web_view() const override { return nullptr; }
  bool set_icon(GdkPixbuf* icon) override {
    // Width starts at 0, so reading 512 afterwards proves that the hook got here with the decoded
    // icon.
    width = gdk_pixbuf_get_width(icon);
    return false;  // a refused icon must not matter either
  }
  int width = 0;

 private:
  std::string label_ = "main";
};

class FakeApp final : public App {
 public:
  explicit FakeApp(Window* main) : main_(main) {}
  [[noreturn]] void run() override { std::abort(); }
  Window* get_window(std::string_view label) override { return label == "main" ? main_ : nullptr; }

 private:
  Window* main_;
};

TEST(SetupWindowIcon, PutsTheIconOnMainAndIgnoresAMissingWindow) {
  RecordingWindow window;
  FakeApp with_window(&window);
  setup_window_icon(with_window);
  EXPECT_EQ(window.width, 512);

  FakeApp without_window(nullptr);
  setup_window_icon(without_window);  // nothing to do, nothing fails
}

}  // namespace
}  // namespace vandrel
