// Where native dialogs come from: GTK in the application, a script of
// answers in the end-to-end tests. Every answer arrives later, through the
// callback, so the page never waits on a blocked main loop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/dialog_request.h"

namespace vandrel {
class Window;
}

namespace vandrel::services {

class DialogBackend {
 public:
  using FilesChosen = std::function<void(std::optional<std::vector<std::string>>)>;
  using Answered = std::function<void(bool)>;

  virtual ~DialogBackend() = default;
  // Main thread. `done` runs once on the main thread with the chosen local
  // paths, or nothing when the dialog was cancelled.
  virtual void choose_files(const FileDialogRequest& request, Window& window, FilesChosen done) = 0;
  // Main thread. `done` runs once with true for OK or Yes.
  virtual void show_message(const MessageDialogRequest& request, Window& window, Answered done) = 0;
};

}  // namespace vandrel::services
