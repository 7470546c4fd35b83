/*
 * Assembles the application's context from values fixed at build time, with the single window from
 * main_window, the command gate from main_gate, and the page and icon from the embedded assets.
 */
#include "context/app_context.h"

#include "context/embedded_assets.h"
#include "framework/command_gate.h"

#ifdef VANDREL_HAVE_PERMISSIONS
#include "permissions/main_capability.h"
#endif

namespace vandrel {

namespace {
WindowConfig main_window() {
  WindowConfig window;
  window.label = kMainWindowLabel;
  window.url = "index.html";
  window.title = "Vandrel \u2014 2D Heat Transfer Analysis";
  window.width = 1280;
  window.height = 800;
  window.create = true;
  window.center = true;
  window.drag_drop = true;
  return window;  // every other setting keeps the framework's default
}

// A build without VANDREL_HAVE_PERMISSIONS falls back to the DenyAllServicesGate instead of
// running without a gate.
std::shared_ptr<const CommandGate> main_gate() {
#ifdef VANDREL_HAVE_PERMISSIONS
  return main_capability_gate();
#else
  return std::make_shared<DenyAllServicesGate>();
#endif
}
}  // namespace

AppContext build_app_context() {
  AppContext context;
  context.config.product_name = "Vandrel";
  context.config.version = VANDREL_VERSION;
  context.config.identifier = "app.vandrel.desktop";
  context.config.windows = {main_window()};
  context.package = {"Vandrel", VANDREL_VERSION, "Vandrel \u2014 2D Heat Transfer Analysis Desktop App",
                     "Vandrel developers"};
  // The dimensions must match the raw pixels: 32 * 32 * 4 = 4,096 bytes.
  context.default_window_icon = {DEFAULT_WINDOW_ICON_RGBA, 32, 32};
  // Only the address is stored; the table is a global, so it outlives the context.
  context.assets = &EMBEDDED_ASSETS;
  context.gate = main_gate();
  return context;
}

}  // namespace vandrel
