/*
 * Builds a GTK window around a WebKit view and turns their signals into WindowEvents callbacks.
 * Page messages arrive in on_message, go out with an answer callback, and come back through
 * send_answer on the main loop. Closing is a round trip: request_close asks the page, the view's
 * "close" signal destroys the window, and on_destroy tells the owner. File drops are pieced
 * together from two GTK signals. The destroyed_ flag marks when the widget pointers may no longer
 * be used.
 */
#include "framework/web_window.h"

#include "framework/drop_uris.h"
#include "framework/rate_limited_log.h"

#include <atomic>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace vandrel {

namespace {
constexpr std::string_view kAllowedSchemes[] = {"vandrel", "blob", "data", "about"};

// Decides by the scheme alone. A null address or one without a scheme counts as leaving the app,
// so on_policy ignores that navigation.
bool stays_in_app(const char* uri) {
  if (!uri) return false;
  g_autofree char* scheme = g_uri_parse_scheme(uri);
  if (!scheme) return false;
  for (std::string_view allowed : kAllowedSchemes)
    if (allowed == scheme) return true;
  return false;
}

// Counts the live HeldReply objects; atomic, so it can be read from another thread without a lock.
std::atomic<std::size_t> held_replies{0};

// One page request's reply, held until its answer is sent. The last
// reference always goes on the main thread: an unanswered reply that WebKit
// destroys answers the page itself, which it may only do there.
struct HeldReply {
  // Takes its own reference because the answer may come long after the signal handler that
  // delivered the reply has returned. Copying is disabled so that each object stands for exactly
  // one reference and one count.
  explicit HeldReply(WebKitScriptMessageReply* r) : reply(webkit_script_message_reply_ref(r)) { ++held_replies; }
  ~HeldReply() {
    webkit_script_message_reply_unref(reply);
    --held_replies;
  }
  HeldReply(const HeldReply&) = delete;
  HeldReply& operator=(const HeldReply&) = delete;
  WebKitScriptMessageReply* reply;
};

// Carries an answer through GLib's untyped callback pointer, together with a share of the reply it
// belongs to.
struct PendingAnswer {
  std::shared_ptr<HeldReply> held;
  std::string text;
};

RateLimitedLog& dropped_log() {
  // One log for all windows, so the limit on dropped-message lines applies to them together.
  static RateLimitedLog log;
  return log;
}

// The answer goes back as the reply's error text, which the bridge script
// reads from the rejection. A reply value would have to be made in the
// message's JavaScript context, and WebKit reads it in its own shared
// context, which it drops after ten idle seconds and makes anew: an answer
// that comes later (a dialog left open, a long solve) then crosses two
// contexts, which corrupts JavaScriptCore's strings and crashes the host
// when the old context goes. Text crosses no context.
gboolean send_answer(gpointer data) {
  // Takes back ownership of the object allocated in on_message, so both the text and the reply
  // reference are released on return.
  std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
  webkit_script_message_reply_return_error_message(pending->held->reply, pending->text.c_str());
  return G_SOURCE_REMOVE;
}
}  // namespace

std::size_t held_page_replies() { return held_replies.load(); }

WebWindow::WebWindow(const WindowConfig& config, WebKitWebContext* context,
                     const std::vector<std::string>& scripts, bool console_to_stdout, WindowEvents& events)
    : label_(config.label), events_(events) {
  // The user content manager is set up before the view exists, so the scripts and the message
  // handler are in place for the first page loaded. The reference made here stays with this object
  // until the destructor.
  content_ = webkit_user_content_manager_new();
  for (const std::string& source : scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
  }
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, kBridgeHandlerName, nullptr);
  // The handler name is the signal's detail, so only messages posted to this one handler arrive in
  // on_message.
  g_signal_connect(content_, (std::string("script-message-with-reply-received::") + kBridgeHandlerName).c_str(),
                   G_CALLBACK(on_message), this);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, console_to_stdout);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                       content_, "settings", settings, nullptr));
  // The view holds its own reference to the settings, so the local one can go.
  g_object_unref(settings);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, config.width, config.height);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_deletable(window_, config.closable);
  gtk_window_set_accept_focus(window_, config.focusable);
  gtk_window_set_focus_on_map(window_, config.focus);
  gtk_window_set_keep_above(window_, config.always_on_top);
  gtk_window_set_keep_below(window_, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window_, config.skip_taskbar);
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (config.visible_on_all_workspaces) gtk_window_stick(window_);
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  // Every connection passes this object as its data, which is why it cannot be copied and why the
  // destructor disconnects by that pointer.
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_process_terminated), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_policy), this);
  if (config.drag_drop) {
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_drag_data), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drag_drop), this);
  } else {
    // Takes the view off GTK's list of drop targets, so the page gets no drops either.
    gtk_drag_dest_unset(GTK_WIDGET(view_));
  }

  // The view is shown along with the window, and only the window is hidden again. Showing the
  // window later is then enough to make the page visible.
  gtk_widget_show_all(GTK_WIDGET(window_));
  if (!config.visible) gtk_widget_hide(GTK_WIDGET(window_));
}

WebWindow::~WebWindow() {
  if (content_) {
    // The view may keep the content manager alive beyond the unref below, so the handlers must be
    // cut first, or a late message would call into a deleted object.
    g_signal_handlers_disconnect_by_data(content_, this);
    webkit_user_content_manager_unregister_script_message_handler(content_, kBridgeHandlerName);
    g_object_unref(content_);
  }
  if (!destroyed_ && window_) {
    // Disconnecting before the destroy keeps on_destroy from running, so deleting a WebWindow does
    // not report events_.destroyed. Once GTK has destroyed the window, both pointers are stale and
    // this block is skipped.
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

bool WebWindow::set_icon(GdkPixbuf* icon) {
  if (!icon || destroyed_) return false;
  gtk_window_set_icon(window_, icon);
  // Reads the icon back, so the result reflects what the window now holds.
  return gtk_window_get_icon(window_) == icon;
}

void WebWindow::load(const std::string& uri) { webkit_web_view_load_uri(view_, uri.c_str()); }

void WebWindow::request_close() {
  if (destroyed_) return;
  // Without a web process no page is left to agree to the close, and the "close" signal would not
  // come, so the window is destroyed directly.
  if (web_process_gone_) gtk_widget_destroy(GTK_WIDGET(window_));
  else webkit_web_view_try_close(view_);
}

gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<WebWindow*>(self)->request_close();
  // Returning FALSE would let GTK destroy the window at once, before the page's unload handlers
  // could run.
  return TRUE;  // the view's "close" signal destroys the window
}

void WebWindow::on_view_close(WebKitWebView*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  if (!window->destroyed_) gtk_widget_destroy(GTK_WIDGET(window->window_));
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  // The flag is set before the callback so that code reached from it sees the widgets as gone.
  // Nothing reads this object after the callback.
  window->destroyed_ = true;
  if (window->events_.destroyed) window->events_.destroyed(*window);
}

void WebWindow::on_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  std::cerr << "vandrel: the page's web process ended (reason " << int(reason) << ")\n";
  // The window stays open; the flag only changes how the next request_close proceeds.
  static_cast<WebWindow*>(self)->web_process_gone_ = true;
}

gboolean WebWindow::on_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                              gpointer) {
  // Requests for another window, such as window.open or a link with target "_blank", are ignored.
  // TRUE tells WebKit that the decision has been made here.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!stays_in_app(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;  // WebKit's default: show what it can, download the rest
}

gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  // Shared, so that a reply never answered is still released.
  auto held = std::make_shared<HeldReply>(reply);
  // On this path the local share is the only one, so returning releases the reply at once and
  // nothing piles up.
  if (!jsc_value_is_string(value) || !window->events_.message) {
    dropped_log().note("vandrel: dropped a page request that is not a bridge message");
    return TRUE;
  }
  g_autofree char* text = jsc_value_to_string(value);
  // Called once, from any thread; the reply travels on to the main thread.
  window->events_.message(*window, text, [held](std::string answer) mutable {
    if (!held) return;
    // Runs send_answer in the default main context, directly when called from its thread and
    // otherwise queued there. Moving the share leaves none behind with the calling thread.
    g_main_context_invoke(nullptr, send_answer, new PendingAnswer{std::move(held), std::move(answer)});
  });
  return TRUE;
}

void WebWindow::on_drag_data(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                             gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  std::vector<std::string> uris;
  if (gchar** list = gtk_selection_data_get_uris(data)) {
    for (gchar** uri = list; *uri; ++uri) uris.emplace_back(*uri);
    g_strfreev(list);
  }
  // Data that holds no addresses leaves the list empty, which also overwrites paths from an
  // earlier delivery. The context pointers serve only as identities to compare. Data during motion
  // sets data_context_ while drop_context_ is still null, so nothing is delivered yet.
  window->data_context_ = context;
  window->drag_paths_ = local_paths_from_uris(uris);
  if (window->drop_context_ == context) window->deliver_drop();
}

gboolean WebWindow::on_drag_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  window->drop_context_ = context;
  // Data and drop may come in either order. Each handler records its context and then checks the
  // other's, so whichever comes second delivers, and the drop is reported once.
  if (window->data_context_ == context) window->deliver_drop();
  return FALSE;  // the page sees the drop as well
}

void WebWindow::deliver_drop() {
  // All drag state is reset before the callback runs, so the next drag starts fresh even if the
  // callback runs the main loop, as a dialog would.
  std::vector<std::filesystem::path> paths = std::move(drag_paths_);
  drag_paths_.clear();
  drop_context_ = data_context_ = nullptr;
  if (!paths.empty() && events_.dropped) events_.dropped(*this, std::move(paths));
}

}  // namespace vandrel
