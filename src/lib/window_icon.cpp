/*
 * Fetches the main window, decodes the embedded PNG and hands over the result, stopping quietly at
 * the first step that fails.
 */
#include "lib/window_icon.h"

#include "context/app_context.h"
#include "context/embedded_assets.h"
#include "framework/window.h"
#include "lib/png_image.h"

namespace vandrel {

void setup_window_icon(App& app) {
  Window* window = app.get_window(kMainWindowLabel);
  if (!window) return;
  GObjectPtr<GdkPixbuf> icon = decode_png_rgba(WINDOW_ICON_PNG);
  if (!icon) return;
  (void)window->set_icon(icon.get());
}

}  // namespace vandrel
