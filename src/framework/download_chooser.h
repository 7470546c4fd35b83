// Where a download of the page (CSV and PDF exports) goes. The default asks
// with a native save dialog; tests install one that answers by itself.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vandrel {

class Window;

// `done` gets the chosen path, or nullopt to cancel the download. Called on
// the main thread; `done` must be called once, on the main thread.
using DownloadChooser = std::function<void(Window* parent, const std::string& suggested_name,
                                           std::function<void(std::optional<std::string>)> done)>;

DownloadChooser gtk_download_chooser();

}  // namespace vandrel
