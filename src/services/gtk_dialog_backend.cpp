/*
 * Builds GTK file choosers and message boxes, shows them and returns without waiting for the user.
 * The caller's callback travels in a heap-allocated holder tied to the "response" signal. When the
 * user answers, the handler moves the callback out, calls it with the outcome and then lets go of
 * the dialog. File dialogs answer with a list of paths or nullopt, message dialogs with a bool.
 */
#include "services/gtk_dialog_backend.h"

#include <gtk/gtk.h>

#include <filesystem>

#include "framework/window.h"

namespace vandrel::services {
namespace {
namespace fs = std::filesystem;

// Owned by the dialog's signal closure; freed when the dialog goes.
template <typename Callback>
struct Pending {
  Callback done;
  // Has the GClosureNotify signature, so GLib runs it when the closure is finalized, whether or
  // not a response ever came.
  static void free(gpointer data, GClosure*) { delete static_cast<Pending*>(data); }
};

using PendingFiles = Pending<DialogBackend::FilesChosen>;
using PendingAnswer = Pending<DialogBackend::Answered>;

void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingFiles*>(data);
  // Stays nullopt for every response but accept, so the callback can tell a cancelled dialog from
  // a list of paths.
  std::optional<std::vector<std::string>> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    chosen.emplace();
    // GTK hands over both the list and its strings, so the names are copied before
    // g_slist_free_full releases them.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* item = files; item; item = item->next) chosen->emplace_back(static_cast<const char*>(item->data));
    g_slist_free_full(files, g_free);
  }
  if (auto done = std::move(pending->done)) done(std::move(chosen));
  g_object_unref(dialog);  // the reference taken when the dialog was made
}

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingAnswer*>(data);
  // Closing the window arrives as a delete-event response and so counts as false, like Cancel or
  // No.
  if (auto done = std::move(pending->done)) done(response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void apply_default_path(GtkFileChooser* chooser, const FileDialogRequest& request) {
  if (!request.default_path || request.default_path->empty()) return;
  const fs::path path(*request.default_path);
  // With an error_code the file-system checks return false on failure instead of throwing, so an
  // unreachable path merely leaves GTK's own starting folder.
  std::error_code ec;
  if (request.kind == FileDialogRequest::Kind::Save) {
    // For a save, "/tmp/a/report.txt" opens /tmp/a if it exists and suggests "report.txt"; a bare
    // "report.txt" sets only the name. The file itself need not exist yet.
    if (path.is_absolute() && fs::is_directory(path.parent_path(), ec))
      gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else if (fs::is_directory(path, ec)) {
    // When opening, an existing folder is shown and an existing file is preselected; a missing
    // path is ignored.
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
  } else if (fs::exists(path, ec)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      // "png" becomes "*.png", while "*" is kept as it is, because "*.*" would hide names without
      // a dot.
      gtk_file_filter_add_pattern(gtk_filter, extension == "*" ? "*" : ("*." + extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

}  // namespace

void GtkDialogBackend::choose_files(const FileDialogRequest& request, Window& window, FilesChosen done) {
  const bool save = request.kind == FileDialogRequest::Kind::Save;
  // Save is tested first, so a request's directory flag has no effect on it.
  const GtkFileChooserAction action = save                ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* native = gtk_file_chooser_native_new(request.title.c_str(), window.gtk_window(), action,
                                                             save ? "_Save" : "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  // GTK does not accept multiple selection in save mode, so the flag is masked out there.
  gtk_file_chooser_set_select_multiple(chooser, !save && request.multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  apply_default_path(chooser, request);
  add_filters(chooser, request.filters);
  // The holder passes to the signal closure here, so nothing in this function may delete it.
  g_signal_connect_data(native, "response", G_CALLBACK(on_file_response), new PendingFiles{std::move(done)},
                        PendingFiles::free, GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

void GtkDialogBackend::show_message(const MessageDialogRequest& request, Window& window, Answered done) {
  using Buttons = MessageDialogRequest::Buttons;
  using Level = MessageDialogRequest::Level;
  // An error or warning level decides the icon whatever the buttons are; at other levels a lone OK
  // gives the info icon and a choice gives the question icon.
  const GtkMessageType type = request.level == Level::Error     ? GTK_MESSAGE_ERROR
                              : request.level == Level::Warning ? GTK_MESSAGE_WARNING
                              : request.buttons == Buttons::Ok  ? GTK_MESSAGE_INFO
                                                                : GTK_MESSAGE_QUESTION;
  // The "%s" keeps percent signs in the message from being read as format directives.
  GtkWidget* dialog = gtk_message_dialog_new(window.gtk_window(),
                                             GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                             GTK_BUTTONS_NONE, "%s", request.message.c_str());
  if (!request.title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
  const auto label = [](const std::optional<std::string>& given, const char* fallback) {
    // Points into the request's string, so it is good only while the request lives; a given but
    // empty label still replaces the fallback.
    return given ? given->c_str() : fallback;
  };
  switch (request.buttons) {
    case Buttons::Ok:
      gtk_dialog_add_button(GTK_DIALOG(dialog), label(request.ok_label, "_OK"), GTK_RESPONSE_OK);
      break;
    case Buttons::OkCancel:
      gtk_dialog_add_button(GTK_DIALOG(dialog), label(request.cancel_label, "_Cancel"), GTK_RESPONSE_CANCEL);
      gtk_dialog_add_button(GTK_DIALOG(dialog), label(request.ok_label, "_OK"), GTK_RESPONSE_OK);
      break;
    case Buttons::YesNo:
      gtk_dialog_add_button(GTK_DIALOG(dialog), label(request.cancel_label, "_No"), GTK_RESPONSE_NO);
      gtk_dialog_add_button(GTK_DIALOG(dialog), label(request.ok_label, "_Yes"), GTK_RESPONSE_YES);
      break;
  }
  // Must follow the buttons, since GTK looks for the response among those already added.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                  request.buttons == Buttons::YesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_message_response), new PendingAnswer{std::move(done)},
                        PendingAnswer::free, GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace vandrel::services
