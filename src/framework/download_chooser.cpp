/*
 * Builds the default dialogs for choosing where a download goes and for reporting a failed save.
 * Both show their dialog and return at once. The chosen path arrives later, through the "response"
 * signal, and is handed to the caller's callback.
 */
#include "framework/download_chooser.h"

#include <gtk/gtk.h>

#include <filesystem>

#include "framework/window.h"

namespace vandrel {

namespace {
using Done = std::function<void(std::optional<std::string>)>;

// Any response but accept answers with nullopt, so closing the dialog cancels as well. The
// callback and the dialog are both released here, so this must run once per dialog.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* done = static_cast<Done*>(data);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (file) path = file;
  }
  (*done)(std::move(path));
  delete done;
  g_object_unref(dialog);
}
}  // namespace

DownloadChooser gtk_download_chooser() {
  return [](Window* parent, const std::string& suggested, Done done) {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        "Save", parent ? parent->gtk_window() : nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    // The signal carries only a plain pointer, so the callback moves to the heap until on_response
    // deletes it.
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), new Done(std::move(done)));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  };
}

std::string download_failure_title(const std::string& path) {
  return "Could not save \u201c" + std::filesystem::path(path).filename().string() + "\u201d";
}

DownloadFailureNotice gtk_download_failure_notice() {
  return [](Window* parent, const std::string& path, const std::string& reason) {
    // The texts go through "%s" so that a percent sign in a file name is not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent ? parent->gtk_window() : nullptr,
                                               GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s",
                                               download_failure_title(path).c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", reason.c_str());
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dialog);
  };
}

}  // namespace vandrel
