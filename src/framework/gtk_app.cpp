// The running application on GTK 3 and WebKitGTK: one web context with a
// persistent data folder, the page scheme, the bridge, downloads, windows.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <map>

#include "framework/app_builder.h"
#include "framework/bridge_protocol.h"
#include "framework/dispatcher.h"
#include "framework/download_chooser.h"
#include "framework/gobject_ptr.h"
#include "framework/invoke_key.h"
#include "framework/page_protocol.h"
#include "framework/rate_limited_log.h"
#include "framework/replace_file.h"
#include "framework/web_window.h"

namespace vandrel {

namespace {
constexpr const char* kScheme = "vandrel";
constexpr const char* kOrigin = "vandrel://localhost/";
constexpr guint kStorageGraceMs = 1000;

// Ties the parts together on the main loop. The constructor prepares the web context, the injected
// scripts and the window callbacks; run() starts the loop, whose first idle call creates the
// windows. Page messages come in through events_.message and go to the download code or the
// dispatcher, while page resources are served by on_scheme_request. Closing the last window ends
// the loop.
class GtkApp final : public App {
 public:
  // context_ is the first member, so it is already filled when dispatcher_ takes the gate from it.
  // The argument `context` has been moved from by then.
  GtkApp(AppContext context, std::string invoke_key, std::vector<std::shared_ptr<Service>> services,
         CommandHandler handler, SetupHook setup, DownloadDialogs downloads, AnswerDelay answer_delay)
      : context_(std::move(context)),
        invoke_key_(std::move(invoke_key)),
        dispatcher_(std::move(services), context_.gate, std::move(handler)),
        setup_(std::move(setup)),
        chooser_(downloads.choose ? std::move(downloads.choose) : gtk_download_chooser()),
        failure_notice_(downloads.failed ? std::move(downloads.failed) : gtk_download_failure_notice()),
        answer_delay_(std::move(answer_delay)) {
    // The bridge script is put ahead of the services' scripts, and windows receive the list in
    // this order.
    scripts_.push_back(bridge_script(invoke_key_, kBridgeHandlerName));
    for (const auto& service : dispatcher_.services())
      if (auto script = service->init_script(); !script.empty()) scripts_.push_back(std::move(script));

    const std::string& id = context_.config.identifier;
    // The folders are named after the identifier, so changing it makes the page start with empty
    // storage. With the usual defaults, "a.b" gives ~/.local/share/a.b and ~/.cache/a.b.
    g_autofree char* data_dir = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
    g_autofree char* cache_dir = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
    data_manager_.reset(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
                                                                 "base-data-directory", data_dir,
                                                                 "base-cache-directory", cache_dir, nullptr)));
    web_context_.reset(webkit_web_context_new_with_website_data_manager(data_manager_.get()));
    webkit_web_context_register_uri_scheme(web_context_.get(), kScheme, on_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_.get());
    // Pages of a custom scheme are not a secure context by default, and some web features are
    // limited to secure contexts.
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
    g_signal_connect(web_context_.get(), "download-started", G_CALLBACK(on_download_started), this);

    const RgbaImage& icon = context_.default_window_icon;
    // The pixbuf reads the buffer by these sizes, so the length must match exactly: a 2 by 2 icon
    // needs 16 bytes. On a mismatch no default icon is set.
    if (icon.width > 0 && icon.height > 0 && icon.rgba.size() == std::size_t(icon.width) * icon.height * 4) {
      // The pixels are not copied. They stay in context_, so the icon there must not be changed
      // while the pixbuf is in use.
      GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
      GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                             icon.height, icon.width * 4));
      g_bytes_unref(bytes);
      gtk_window_set_default_icon(pixbuf.get());
    }

    events_.message = [this](WebWindow& window, std::string text, std::function<void(std::string)> answer) {
      on_bridge_message(window, text, std::move(answer));
    };
    // Each service hears of a drop, in the order of registration.
    events_.dropped = [this](WebWindow& window, std::vector<std::filesystem::path> paths) {
      for (const auto& service : dispatcher_.services()) service->on_files_dropped(paths, window);
    };
    events_.destroyed = [this](WebWindow& window) { on_window_destroyed(window); };
  }

  // dropped_log_ is declared after windows_ and would be destroyed before it. Clearing the windows
  // first keeps everything their callbacks use alive until they are gone.
  ~GtkApp() override { windows_.clear(); }

  // Ends in std::exit, so objects on the callers' stacks are not destroyed.
  [[noreturn]] void run() override {
    // Windows are created from inside the loop because on_loop_started may call gtk_main_quit,
    // which needs a running loop.
    g_idle_add(on_loop_started, this);
    // GLib calls these handlers from the main loop and not in signal context, so they may touch
    // the windows.
    g_unix_signal_add(SIGTERM, on_terminate, this);
    g_unix_signal_add(SIGINT, on_terminate, this);
    gtk_main();
    // The page's last local-storage writes (its unload handlers run while
    // the window closes) travel to WebKit's storage process on their own
    // channel and are committed there a little later; leaving at once loses
    // them. Release the views and keep the loop turning for a moment.
    windows_.clear();
    GMainLoop* grace = g_main_loop_new(nullptr, FALSE);
    g_timeout_add(kStorageGraceMs, [](gpointer loop) -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(loop));
      return G_SOURCE_REMOVE;
    }, grace);
    g_main_loop_run(grace);
    g_main_loop_unref(grace);
    // std::exit does not destroy this object's members, so the context and the data manager are
    // released by hand, the user before what it uses.
    web_context_.reset();
    data_manager_.reset();
    std::exit(exit_code_);
  }

  // The pointer is borrowed and ends with the window. Code that waits for an answer should keep
  // the label and look it up again, as save_download does.
  Window* get_window(std::string_view label) override {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
  }

 private:
  static gboolean on_loop_started(gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    for (const WindowConfig& config : app->context_.config.windows) {
      if (!config.create) continue;
      auto window = std::make_unique<WebWindow>(config, app->web_context_.get(), app->scripts_,
                                                app->context_.config.console_to_stdout, app->events_);
      window->load(kOrigin + config.url);
      app->windows_.emplace(config.label, std::move(window));
    }
    // With no window to show the application ends. The setup hook still runs, because
    // gtk_main_quit only asks the loop to return.
    if (app->windows_.empty()) gtk_main_quit();
    // Runs after the windows are in the map, so the hook can find them with get_window.
    if (app->setup_) app->setup_(*app);
    return G_SOURCE_REMOVE;
  }

  // Only asks the windows to close; the loop ends once the last one has been destroyed. Removal
  // from the map is deferred to an idle call, so this iteration stays valid even if a window goes
  // at once. The handler stays installed, so a second signal asks again.
  static gboolean on_terminate(gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    for (auto& [label, window] : app->windows_) window->request_close();
    return G_SOURCE_CONTINUE;
  }

  void on_window_destroyed(WebWindow& window) {
    // Defer the delete: we are inside the window's own "destroy" handler.
    std::string label = window.label();
    // The job carries a copy of the label and not the window's address, so erasing is harmless if
    // the entry has already gone.
    g_idle_add_full(G_PRIORITY_HIGH, [](gpointer data) -> gboolean {
      auto* job = static_cast<std::pair<GtkApp*, std::string>*>(data);
      auto& windows = job->first->windows_;
      windows.erase(job->second);
      if (windows.empty()) gtk_main_quit();
      delete job;
      return G_SOURCE_REMOVE;
    }, new std::pair<GtkApp*, std::string>(this, label), nullptr);
  }

  // Drops a message by letting `answer` go uncalled.
  void on_bridge_message(WebWindow& window, const std::string& text, std::function<void(std::string)> answer) {
    // A wrong key gets no answer at all, whereas a message that cannot be decoded is rejected with
    // the reason.
    DecodedMessage message = decode_bridge_message(text, invoke_key_, window.label());
    switch (message.kind) {
      case DecodedMessage::Kind::wrong_key:
        dropped_log_.note("vandrel: dropped a page request with a wrong invoke key");
        return;
      case DecodedMessage::Kind::invalid:
        answer(encode_bridge_answer(Answer{false, nullptr, message.error}));
        return;
      case DecodedMessage::Kind::call:
        break;
    }
    // From here on both paths see only a Reply; the encoding for the page happens when the answer
    // is given.
    Reply reply([answer = std::move(answer)](Answer result) { answer(encode_bridge_answer(result)); });
    // Handled ahead of the dispatcher, so a download reaches neither the gate nor the host
    // handler.
    if (message.request.command == kDownloadCommand) {
      save_download(window, std::move(message.request), std::move(reply));
      return;
    }
    dispatcher_.dispatch(std::move(message.request), window, std::move(reply));
  }

  // Resolves true when written, false when the user cancelled.
  void save_download(WebWindow& window, Request request, Reply reply) {
    auto name = request.headers.find("name");
    // The callback is a std::function and may be copied; sharing the bytes avoids copying the file
    // with it. A request without a body is saved as an empty file.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(request.body).value_or(std::vector<std::uint8_t>{}));
    // The window may close while the dialog is open. The label is looked up again on failure, and
    // the notice then has no parent if the window has gone.
    const std::string label = window.label();
    chooser_(&window, download_file_name(name == request.headers.end() ? "" : name->second),
             [this, label, bytes, reply](std::optional<std::string> path) {
               if (!path) return reply.resolve(false);
               try {
                 replace_chosen_file(*path, *bytes);
                 return reply.resolve(true);
               } catch (const std::exception& e) {
                 // The page only logs a failed download; the user must hear of it here.
                 failure_notice_(get_window(label), *path, e.what());
                 reply.reject(e.what());
               }
             });
  }

  // Answers one page request from the asset table: the path becomes a key, the key gives the
  // bytes, the type and the script hashes, and these make up the response.
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    const std::string path = normalise_request_path(webkit_uri_scheme_request_get_path(request));
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string key;
    if (auto found = resolve_asset_key(*app->context_.assets, path)) {
      key = *found;
      bytes = get_asset(*app->context_.assets, key);
    }
    std::string type = "text/plain";
    int status = 200;
    std::string_view inline_hashes;
    // Empty bytes mean that no key matched or that the key gave no content. Both are answered with
    // status 404 and a plain text that names the path.
    if (bytes) {
      type = content_type_for(key);
      inline_hashes = inline_script_hashes(*app->context_.assets, key);
    } else {
      std::string text = "asset not found: " + path;
      bytes.emplace(text.begin(), text.end());
      status = 404;
    }
    // The bytes move to the heap because WebKit reads the stream after this function has returned.
    // The GBytes deletes the vector when its last reference goes.
    auto* heap = new std::vector<std::uint8_t>(std::move(*bytes));
    GBytes* data = g_bytes_new_with_free_func(heap->data(), heap->size(),
                                              [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
                                              heap);
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(data));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(data))));
    g_bytes_unref(data);
    webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // The page's fetch() reads the type from the headers, not from the above.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
    // On every answer, not only documents: a worker takes its policy from
    // its own script's answer.
    soup_message_headers_replace(headers, "Content-Security-Policy", content_security_policy(inline_hashes).c_str());
    // The response takes over the headers, so they are not freed here.
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    const unsigned delay = bytes && app->answer_delay_ ? app->answer_delay_(key) : 0;
    // Without a delay function, or with a delay of 0, the answer goes out at once.
    if (delay == 0) {
      webkit_uri_scheme_request_finish_with_response(request, response.get());
      return;
    }
    // The timer fires after this callback has returned, so the pair holds a reference of its own
    // to the request and the one released from `response`. Both are dropped after the answer.
    g_object_ref(request);
    auto* held = new std::pair<WebKitURISchemeRequest*, WebKitURISchemeResponse*>(request, response.release());
    g_timeout_add(delay, [](gpointer data) -> gboolean {
      auto* answer = static_cast<std::pair<WebKitURISchemeRequest*, WebKitURISchemeResponse*>*>(data);
      webkit_uri_scheme_request_finish_with_response(answer->first, answer->second);
      g_object_unref(answer->second);
      g_object_unref(answer->first);
      delete answer;
      return G_SOURCE_REMOVE;
    }, held);
  }

  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    // The suggested file name is not known yet when a download starts, so the choice waits for
    // this signal.
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
  }

  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    Window* parent = nullptr;
    // The parent stays null when the download has no view or the view belongs to none of our
    // windows; the dialog then opens without one.
    if (WebKitWebView* view = webkit_download_get_web_view(download))
      for (auto& [label, window] : app->windows_)
        if (window->web_view() == view) parent = window.get();
    // Keeps the download alive while the dialog is open. The callback drops this reference, which
    // is one reason why a chooser must call it exactly once.
    g_object_ref(download);
    app->chooser_(parent, download_file_name(suggested ? suggested : ""), [download](std::optional<std::string> path) {
      if (path) {
        g_autofree char* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
        // The default chooser has already asked about replacing an existing file; without this
        // WebKit would refuse to write over it.
        webkit_download_set_allow_overwrite(download, TRUE);
        // The conversion yields null for a path that is not absolute, and the download is then
        // cancelled.
        if (uri) webkit_download_set_destination(download, uri);
        else webkit_download_cancel(download);
      } else {
        webkit_download_cancel(download);
      }
      g_object_unref(download);
    });
    // TRUE claims the decision for this handler although the path may still be open; the callback
    // sets the destination or cancels.
    return TRUE;
  }

  AppContext context_;
  std::string invoke_key_;
  Dispatcher dispatcher_;
  SetupHook setup_;
  DownloadChooser chooser_;
  DownloadFailureNotice failure_notice_;
  AnswerDelay answer_delay_;
  std::vector<std::string> scripts_;
  WindowEvents events_;
  // Declared before the context that uses it, so it is destroyed after it.
  GObjectPtr<WebKitWebsiteDataManager> data_manager_;
  GObjectPtr<WebKitWebContext> web_context_;
  // Keyed by label. std::less<> lets get_window search with a string_view without building a
  // string.
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  int exit_code_ = 0;
  RateLimitedLog dropped_log_;
};
}  // namespace

// The key is drawn once per builder, so a failing random source throws here and not in build().
AppBuilder::AppBuilder() : invoke_key_(draw_invoke_key()) {}
AppBuilder::~AppBuilder() = default;

AppBuilder& AppBuilder::register_service(std::shared_ptr<Service> service) {
  services_.push_back(std::move(service));
  return *this;
}

// A second call replaces the handler, whereas register_service adds to a list.
AppBuilder& AppBuilder::invoke_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::download_dialogs(DownloadDialogs dialogs) {
  downloads_ = std::move(dialogs);
  return *this;
}

AppBuilder& AppBuilder::answer_delay(AnswerDelay delay) {
  answer_delay_ = std::move(delay);
  return *this;
}

// Moves the services and hooks out of the builder, so a builder serves for one build.
std::unique_ptr<App> AppBuilder::build(AppContext context) {
  if (!context.assets || context.assets->entries.empty()) throw FrameworkError("the application has no page resources");
  // The identifier names the window class and the data folders.
  g_set_prgname(context.config.identifier.c_str());
  g_set_application_name(context.config.product_name.c_str());
  // gtk_init would end the process without a display; this variant lets the caller handle the
  // failure.
  if (!gtk_init_check(nullptr, nullptr)) throw FrameworkError("cannot open the display");
  return std::make_unique<GtkApp>(std::move(context), invoke_key_, std::move(services_), std::move(handler_),
                                  std::move(setup_), std::move(downloads_), std::move(answer_delay_));
}

}  // namespace vandrel
