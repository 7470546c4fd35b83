/*
 * Stands in for the user by replaying prepared answers. The constructor loads the whole list, each
 * dialog that needs an answer takes the front one under a lock, and the callback is queued on the
 * GLib main loop. That loop must be running, or no dialog ever completes. Once the list is used
 * up, every further dialog is cancelled or answered false.
 */
#include "services/tests/scripted_dialog_backend.h"

#include <glib.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>

namespace vandrel::services {
namespace {
using nlohmann::json;

// Like a real dialog, the answer arrives from the main loop, after the call.
void later(std::function<void()> job) {
  // The C callback takes only a pointer, so the job lives on the heap and belongs to the idle
  // source, whose destroy function deletes it.
  auto* heap = new std::function<void()>(std::move(job));
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Ends the source after one run; a second run would call done with values already moved
        // away.
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

ScriptedDialogBackend::ScriptedDialogBackend(const std::filesystem::path& answers) {
  std::ifstream in(answers);
  // Parsing without exceptions gives a discarded value on failure, so a missing file, broken JSON
  // and a non-list all end in the error below.
  const json list = json::parse(in, nullptr, false);
  if (!list.is_array()) throw std::runtime_error("dialog answers must be a JSON list: " + answers.string());
  answers_.assign(list.begin(), list.end());
}

json ScriptedDialogBackend::next(const char* kind, const std::string& title) {
  std::lock_guard lock(mutex_);
  std::cerr << "scripted dialog: " << kind << " " << title << std::endl;
  if (answers_.empty()) return nullptr;  // out of answers: a cancel
  json answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

void ScriptedDialogBackend::choose_files(const FileDialogRequest& request, Window&, FilesChosen done) {
  const json answer = next(request.kind == FileDialogRequest::Kind::Save ? "save" : "open", request.title);
  std::optional<std::vector<std::string>> chosen;
  if (answer.is_string()) chosen = std::vector<std::string>{answer.get<std::string>()};
  // An empty list stays a choice of no files, unlike null, which leaves chosen unset as a cancel.
  if (answer.is_array()) chosen = answer.get<std::vector<std::string>>();
  later([done = std::move(done), chosen = std::move(chosen)]() mutable { done(std::move(chosen)); });
}

void ScriptedDialogBackend::show_message(const MessageDialogRequest& request, Window&, Answered done) {
  // Returns before next(), so a plain message does not shift the answers meant for later dialogs.
  if (request.buttons == MessageDialogRequest::Buttons::Ok) {
    std::cerr << "scripted dialog: message " << request.message << std::endl;
    later([done = std::move(done)] { done(true); });
    return;
  }
  const json answer = next("confirm", request.message);
  // The type is tested first because get<bool> throws on null, which here counts as false.
  const bool ok = answer.is_boolean() && answer.get<bool>();
  later([done = std::move(done), ok] { done(ok); });
}

void ScriptedDialogBackend::choose_download(const std::string& suggested_name,
                                            std::function<void(std::optional<std::string>)> done) {
  const json answer = next("download", suggested_name);
  std::optional<std::string> path;
  if (answer.is_string()) path = answer.get<std::string>();
  later([done = std::move(done), path = std::move(path)]() mutable { done(std::move(path)); });
}

}  // namespace vandrel::services
