/*
 * Holds the table of service commands the page may call and answers whether a given window may
 * call a given one. The table is flattened once, during static initialization, into a set of full
 * command names. A check then needs both a window label that fits one of the capability's patterns
 * and an exact hit in that set; whatever is not listed is refused.
 */
#include "permissions/capability.h"

#include <algorithm>
#include <utility>

#include "permissions/glob_pattern.h"

namespace vandrel::permissions {
namespace {

using ServiceGrants = std::pair<std::string_view, std::vector<std::string_view>>;

// File commands that would let the page delete, rename, copy, hold handles
// or watch folders are deliberately absent from "fs".
const std::vector<ServiceGrants> kGrants = {
    {"dialog", {"open", "save", "message", "confirm", "ask"}},
    {"fs",
     {"read_text_file", "write_text_file", "write_file", "exists", "mkdir", "read_dir", "read_file",
      "read_text_file_lines", "read_text_file_lines_next"}},
    // The framework's defaults for its core services; the page calls none.
    {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version", "framework_version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
      "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
      "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
      "text"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position", "inner_size",
      "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
      "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable",
      "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor", "scale_factor",
      "theme", "title"}},
};

// Joins service and command into the form the lookup expects: "fs" with "exists" becomes
// "plugin:fs|exists". The window pattern "main" holds no glob characters, so it fits that label
// alone.
Capability build_main_capability() {
  Capability capability{"main-capability", {"main"}, {}};
  for (const auto& [service, commands] : kGrants) {
    for (std::string_view command : commands) {
      capability.granted.insert("plugin:" + std::string(service) + "|" + std::string(command));
    }
  }
  return capability;
}

}  // namespace

// Must stay below kGrants: objects in one source file are initialized in order of definition, and
// the builder reads that table. The order between source files is not fixed, so other static
// initializers must not rely on this value.
const Capability MAIN_CAPABILITY = build_main_capability();

// The label is matched as a glob, but the command is compared whole, so a '*' in a granted name
// would have no special meaning. A capability without windows grants nothing. The set's
// transparent comparison allows the lookup without building a string.
bool is_granted(const Capability& capability, std::string_view window_label, std::string_view command) {
  const bool window_matches = std::any_of(capability.windows.begin(), capability.windows.end(),
                                          [&](const std::string& pattern) { return glob_match(pattern, window_label); });
  return window_matches && capability.granted.contains(command);
}

std::string acl_refusal_message(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace vandrel::permissions
