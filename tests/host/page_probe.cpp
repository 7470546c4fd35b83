/*
 * Polls a folder from the GTK main loop and runs whatever expression it finds there in the page,
 * one at a time. A timer tick first searches the toplevel windows until a web view turns up, then
 * takes probe.js, wraps it and starts an asynchronous evaluation. The completion callback writes
 * the result to probe.out and clears the busy flag that held back further requests. Timer and
 * callback share a single Probe.
 */
#include "page_probe.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

namespace vandrel::testing {
namespace {
namespace fs = std::filesystem;

struct Probe {
  fs::path dir;
  WebKitWebView* view = nullptr;
  bool busy = false;
};

// Depth-first search that stops at the first match; returns null when the widget's subtree holds
// no web view.
WebKitWebView* find_web_view(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  WebKitWebView* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child && !found; child = child->next) found = find_web_view(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

const char* dialog_kind(WebKitScriptDialogType type) {
  switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: return "alert";
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: return "confirm";
    case WEBKIT_SCRIPT_DIALOG_PROMPT: return "prompt";
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: return "beforeunload";
  }
  return "other";
}

// Only tells; WebKitGTK still shows its own dialog.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  std::cerr << "page dialog: " << dialog_kind(webkit_script_dialog_get_dialog_type(dialog)) << " "
            << webkit_script_dialog_get_message(dialog) << std::endl;
  return FALSE;
}

// The temporary stream closes at the end of its statement, so the text is complete before the
// rename makes it visible as probe.out.
void write_answer(const Probe& probe, const std::string& text) {
  const fs::path part = probe.dir / "probe.out.part";
  std::ofstream(part) << text << '\n';
  std::error_code ignored;
  fs::rename(part, probe.dir / "probe.out", ignored);
}

void on_evaluated(GObject* view, GAsyncResult* result, gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) {
    g_autofree char* text = jsc_value_to_string(value);
    write_answer(*probe, text ? text : "null");
    g_object_unref(value);
  } else {
    write_answer(*probe, std::string("{\"probeError\":\"evaluation failed\"}"));
    std::cerr << "probe: " << (error ? error->message : "no value") << std::endl;
    g_clear_error(&error);
  }
  probe->busy = false;
}

// The expression's value as JSON text; a throw comes back as {"probeError": …}.
std::string wrapped(const std::string& expression) {
  // An expression yielding undefined becomes null, since JSON.stringify(undefined) gives no text;
  // 1+1 yields 2. A syntax error stops the whole script from parsing, so this catch misses it and
  // on_evaluated reports "evaluation failed".
  return "(() => { try { return JSON.stringify((" + expression +
         ") ?? null); } catch (e) { return JSON.stringify({ probeError: String(e) }); } })()";
}

gboolean tick(gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  if (!probe->view) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !probe->view; w = w->next) probe->view = find_web_view(GTK_WIDGET(w->data));
    g_list_free(windows);
    if (!probe->view) return G_SOURCE_CONTINUE;
    g_signal_connect(probe->view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
  }
  const fs::path request = probe->dir / "probe.js";
  // While an evaluation is pending, a new probe.js stays in place for a later tick.
  if (probe->busy || !fs::exists(request)) return G_SOURCE_CONTINUE;
  std::stringstream text;
  text << std::ifstream(request).rdbuf();
  std::error_code ignored;
  // Removed before evaluating, or a later tick would run the same request again.
  fs::remove(request, ignored);
  const std::string script = wrapped(text.str());
  probe->busy = true;
  webkit_web_view_evaluate_javascript(probe->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      "vandrel-probe", nullptr, on_evaluated, probe);
  return G_SOURCE_CONTINUE;
}

}  // namespace

// The Probe is never freed, because tick always keeps the timer running.
void start_page_probe(const fs::path& dir) { g_timeout_add(50, tick, new Probe{dir}); }

}  // namespace vandrel::testing
