// The GTK window with its web view: bridge messages, navigation policy,
// drops and closing. Created and owned by the application (gtk_app.cpp).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "framework/app_config.h"
#include "framework/window.h"

namespace vandrel {

class WebWindow;

struct WindowEvents {
  // One bridge message (JSON text). `answer` may be called from any thread,
  // at most once. Dropping `answer` uncalled drops the message: it is released at once
  // (WebKit then settles the sender's promise with undefined), so a flood of
  // dropped messages holds no memory.
  std::function<void(WebWindow&, std::string text, std::function<void(std::string)> answer)> message;
  std::function<void(WebWindow&, std::vector<std::filesystem::path>)> dropped;
  std::function<void(WebWindow&)> destroyed;
};

inline constexpr const char* kBridgeHandlerName = "vandrel";

class WebWindow final : public Window {
 public:
  WebWindow(const WindowConfig& config, WebKitWebContext* context, const std::vector<std::string>& scripts,
            bool console_to_stdout, WindowEvents& events);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const override { return label_; }
  GtkWindow* gtk_window() const override { return window_; }
  WebKitWebView* web_view() const override { return view_; }
  bool set_icon(GdkPixbuf* icon) override;

  void load(const std::string& uri);
  // Asks the page to close (its unload handlers run); the window goes when
  // the page agrees, or at once when the web process is gone.
  void request_close();

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static gboolean on_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer self);
  static void on_drag_data(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint, gpointer self);
  static gboolean on_drag_drop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer self);

  void deliver_drop();

  std::string label_;
  WindowEvents& events_;
  GtkWindow* window_ = nullptr;        // owned by GTK's toplevel list until destroyed
  WebKitWebView* view_ = nullptr;      // child of window_
  WebKitUserContentManager* content_ = nullptr;
  bool web_process_gone_ = false;
  bool destroyed_ = false;
  // GTK delivers drag data during motion as well; only the drop counts.
  GdkDragContext* drop_context_ = nullptr;
  GdkDragContext* data_context_ = nullptr;
  std::vector<std::filesystem::path> drag_paths_;
};

// Page messages whose reply is still held (test hosts report it).
std::size_t held_page_replies();

}  // namespace vandrel
