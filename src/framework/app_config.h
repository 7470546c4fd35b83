// Plain records the framework is opened with; the compiled-in context fills them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/asset_table.h"

namespace vandrel {

class CommandGate;

struct WindowConfig {
  std::string label;
  std::string url;  // path inside the application's own resources, e.g. "index.html"
  std::string title;
  int width = 800;
  int height = 600;
  bool create = true;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool focus = true;
  bool focusable = true;
  bool visible = true;
  bool decorations = true;
  bool shadow = true;
  bool drag_drop = true;
  bool fullscreen = false;
  bool maximized = false;
  bool transparent = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool skip_taskbar = false;
  bool content_protected = false;
  bool zoom_hotkeys = false;
  bool incognito = false;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;  // reverse-domain; names the persistent data folder
  std::vector<WindowConfig> windows;

  bool console_to_stdout = false;  // the page's console on standard output (test builds)
};

struct PackageInfo {
  std::string name;
  std::string version;
  std::string description;
  std::string authors;
};

// Raw RGBA pixels, row by row from the top.
struct RgbaImage {
  std::span<const std::uint8_t> rgba;
  int width = 0;
  int height = 0;
};

struct AppContext {
  AppConfig config;
  PackageInfo package;
  RgbaImage default_window_icon;
  const AssetTable* assets = nullptr;
  // The resolved permission set; null means every service command is refused.
  std::shared_ptr<const CommandGate> gate;
};

}  // namespace vandrel
