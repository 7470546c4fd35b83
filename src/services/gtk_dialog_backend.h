// Native dialogs on GTK 3, shown without a nested main loop: each answer
// comes from the dialog's "response" signal.
#pragma once

#include "services/dialog_backend.h"

namespace vandrel::services {

class GtkDialogBackend final : public DialogBackend {
 public:
  void choose_files(const FileDialogRequest& request, Window& window, FilesChosen done) override;
  void show_message(const MessageDialogRequest& request, Window& window, Answered done) override;
};

}  // namespace vandrel::services
