// Putting the application together:
//   vandrel::AppBuilder builder;                       // draws the invoke key
//   builder.register_service(dialog).register_service(fs);
//   builder.invoke_handler(handle_invoke);             // host's own commands
//   builder.setup([](vandrel::App& app) { ... });      // after windows exist
//   auto app = builder.build(std::move(context));      // throws FrameworkError
//   app->run();                                        // never returns
//
// Dispatch of one page call, on the GTK main thread: a "plugin:<service>|<cmd>"
// name goes to the context's CommandGate first (refusal -> its text), then to
// the service (unknown service -> "Command X not found"). Any other name goes
// to the command handler on the framework's command thread, one call after
// another, so a long command never blocks repainting; a handler returning
// false makes the framework answer "Command X not found".
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app_config.h"
#include "framework/download_chooser.h"
#include "framework/request.h"
#include "framework/service.h"

namespace vandrel {

class App;
class Window;

// Answers and returns true for its own commands, false for any other name.
// Runs on the command thread; may answer later from any thread.
using CommandHandler = std::function<bool(const Request&, Reply)>;
using SetupHook = std::function<void(App&)>;
// Milliseconds by which the answer for a page resource (its table key) is
// held back; 0 answers at once.
using AnswerDelay = std::function<unsigned(std::string_view key)>;

class FrameworkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class App {
 public:
  virtual ~App() = default;
  // Creates the configured windows once the loop has started, calls the
  // setup hook, and ends the process with the loop's exit code when the last
  // window has closed.
  [[noreturn]] virtual void run() = 0;
  virtual Window* get_window(std::string_view label) = 0;
};

class AppBuilder {
 public:
  // Draws the invoke key from the OS random source; throws
  // std::system_error when the source cannot supply it.
  AppBuilder();
  ~AppBuilder();
  AppBuilder(const AppBuilder&) = delete;
  AppBuilder& operator=(const AppBuilder&) = delete;

  AppBuilder& register_service(std::shared_ptr<Service> service);
  AppBuilder& invoke_handler(CommandHandler handler);
  AppBuilder& setup(SetupHook hook);
  // Replaces the dialogs of downloads (test builds); an empty one stays native.
  AppBuilder& download_dialogs(DownloadDialogs dialogs);
  // Holds back answers of the page scheme, as a loaded machine's web process
  // may see them (test builds).
  AppBuilder& answer_delay(AnswerDelay delay);
  // Throws FrameworkError (no display, no resources, duplicate service).
  std::unique_ptr<App> build(AppContext context);

  const std::string& invoke_key() const { return invoke_key_; }

 private:
  std::string invoke_key_;
  std::vector<std::shared_ptr<Service>> services_;
  CommandHandler handler_;
  SetupHook setup_;
  DownloadDialogs downloads_;
  AnswerDelay answer_delay_;
};

}  // namespace vandrel
