#include "lib/run_app.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "context/app_context.h"
#include "lib/startup_guard.h"
#include "lib/window_icon.h"

#if defined(VANDREL_HAVE_SERVICES) || defined(VANDREL_HAVE_COMMANDS)
#include "permissions/fs_scope.h"
#endif
#ifdef VANDREL_HAVE_SERVICES
#include "services/host_services.h"
#endif
#ifdef VANDREL_HAVE_COMMANDS
#include "lib/command_handler.h"
#endif

namespace vandrel {

namespace {
CommandHandler chain(CommandHandler first, CommandHandler second) {
  if (!first) return second;
  if (!second) return first;
  return [first = std::move(first), second = std::move(second)](const Request& request, Reply reply) {
    return first(request, reply) || second(request, reply);
  };
}

// JavaScriptCore takes an option `name` from the variable JSC_<name> of the
// process it starts in, and WebKit's web processes inherit this environment,
// so the options (web_engine_options.txt, which gives the reasons) are set
// before the first web view starts one.
void set_web_engine_options() {
  std::string_view rest = VANDREL_WEB_ENGINE_OPTIONS;  // name=value,name=value
  while (!rest.empty()) {
    const std::string_view option = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(rest.size(), option.size() + 1));
    const std::size_t equals = option.find('=');
    const std::string name = "JSC_" + std::string(option.substr(0, equals));
    setenv(name.c_str(), std::string(option.substr(equals + 1)).c_str(), 1);
  }
}
}  // namespace

void start_app(StartupOptions options) {
  set_web_engine_options();
  auto builder = or_panic("failed to draw the invoke key", [] { return std::make_unique<AppBuilder>(); });

  CommandHandler host_commands;
#if defined(VANDREL_HAVE_SERVICES) || defined(VANDREL_HAVE_COMMANDS)
  // One scope per process, shared by the dialogs that grow it, the file
  // commands that consult it and the DWG conversion.
  auto scope = std::make_shared<permissions::FsScope>();
#endif
#ifdef VANDREL_HAVE_SERVICES
  builder->register_service(services::make_dialog_service(scope));
  builder->register_service(services::make_fs_service(scope));
#endif
#ifdef VANDREL_HAVE_COMMANDS
  host_commands = [scope](const Request& request, Reply reply) {
    return handle_invoke(request, std::move(reply), *scope);
  };
#endif
  builder->invoke_handler(chain(std::move(options.extra_commands), std::move(host_commands)));
  builder->setup(setup_window_icon);
  builder->download_dialogs(std::move(options.download_dialogs));
  if (options.answer_delay) builder->answer_delay(std::move(options.answer_delay));

  AppContext context = build_context_on_thread(build_app_context);
  context.config.console_to_stdout = context.config.console_to_stdout || options.console_to_stdout;

  auto app = or_panic("error while running the application", [&] { return builder->build(std::move(context)); });
  app->run();
  std::abort();  // run() ends the process itself
}

void run_app() { start_app({}); }

}  // namespace vandrel
