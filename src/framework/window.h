// A top-level window holding one web view. Owned by the App; services get a
// reference for the duration of a call and must not keep it.
#pragma once

#include <string>

typedef struct _GtkWindow GtkWindow;
typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _WebKitWebView WebKitWebView;

namespace vandrel {

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  // For transient dialogs (gtk_file_chooser_dialog_new(..., window.gtk_window(), ...)).
  virtual GtkWindow* gtk_window() const = 0;
  virtual WebKitWebView* web_view() const = 0;
  // False when the icon could not be set.
  virtual bool set_icon(GdkPixbuf* icon) = 0;
};

}  // namespace vandrel
