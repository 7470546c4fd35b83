#include "lib/png_image.h"

#include <algorithm>
#include <iterator>

namespace vandrel {

GObjectPtr<GdkPixbuf> decode_png_rgba(std::span<const std::uint8_t> png) {
  // gdk-pixbuf hands back a partly filled image for a cut-off file; only a
  // file that reaches its IEND chunk counts.
  static constexpr std::uint8_t kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  if (png.size() < sizeof kEnd || !std::equal(std::begin(kEnd), std::end(kEnd), png.end() - sizeof kEnd))
    return nullptr;
  GError* error = nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", &error));
  if (!loader) {
    g_clear_error(&error);
    return nullptr;
  }
  bool ok = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &error);
  ok = gdk_pixbuf_loader_close(loader.get(), ok ? &error : nullptr) && ok;
  g_clear_error(&error);
  if (!ok) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return nullptr;
  if (gdk_pixbuf_get_has_alpha(pixbuf)) return GObjectPtr<GdkPixbuf>(GDK_PIXBUF(g_object_ref(pixbuf)));
  return GObjectPtr<GdkPixbuf>(gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0));
}

}  // namespace vandrel
