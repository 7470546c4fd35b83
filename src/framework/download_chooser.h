// Where a download of the page (CSV and PDF exports) goes, and how the user
// hears that it could not be saved. The defaults are native dialogs; tests
// install ones that answer by themselves.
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

// Tells the user that the download chosen for `path` was not saved, and
// `reason`. Called on the main thread; the page learns it too.
using DownloadFailureNotice = std::function<void(Window* parent, const std::string& path, const std::string& reason)>;

DownloadFailureNotice gtk_download_failure_notice();

struct DownloadDialogs {
  DownloadChooser choose;
  DownloadFailureNotice failed;
};

// The main text of that notice: it names the file.
std::string download_failure_title(const std::string& path);

}  // namespace vandrel
