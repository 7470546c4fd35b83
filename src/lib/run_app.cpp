#include "lib/run_app.h"

#include <cstdlib>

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
}  // namespace

void start_app(StartupOptions options) {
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
  if (options.download_chooser) builder->download_chooser(std::move(options.download_chooser));

  AppContext context = build_context_on_thread(build_app_context);
  context.config.console_to_stdout = context.config.console_to_stdout || options.console_to_stdout;

  auto app = or_panic("error while running the application", [&] { return builder->build(std::move(context)); });
  app->run();
  std::abort();  // run() ends the process itself
}

void run_app() { start_app({}); }

}  // namespace vandrel
