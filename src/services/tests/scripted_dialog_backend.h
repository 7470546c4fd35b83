// Answers the host's dialogs from a JSON list, in order, for end-to-end tests:
// a path or a list of paths for an open or save dialog, null for a cancel,
// true or false for ask and confirm, a path or null for a download. Message
// dialogs take no answer. Each dialog is written to standard error as
// "scripted dialog: <kind> <title>".
#pragma once

#include <deque>
#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "services/dialog_backend.h"

namespace vandrel::services {

class ScriptedDialogBackend final : public DialogBackend {
 public:
  explicit ScriptedDialogBackend(const std::filesystem::path& answers);

  void choose_files(const FileDialogRequest& request, Window& window, FilesChosen done) override;
  void show_message(const MessageDialogRequest& request, Window& window, Answered done) override;
  // The save dialog of a page download (jsPDF's save, a blob link): the next
  // answer, from the main loop like the others; nullopt cancels.
  void choose_download(const std::string& suggested_name, std::function<void(std::optional<std::string>)> done);

 private:
  nlohmann::json next(const char* kind, const std::string& title);

  std::mutex mutex_;
  std::deque<nlohmann::json> answers_;
};

}  // namespace vandrel::services
