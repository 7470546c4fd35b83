// Process start-up: builder, services, command handler, setup hook, the
// context built on its own thread, the application, the event loop.
#pragma once

#include "framework/app_builder.h"

namespace vandrel {

// What test hosts add to the production start-up; empty in the application.
struct StartupOptions {
  CommandHandler extra_commands;     // consulted before the host's own commands
  DownloadDialogs download_dialogs;  // replace the save dialog of downloads and its failure notice
  bool console_to_stdout = false;
  AnswerDelay answer_delay = nullptr;  // holds back answers of page resources
};

[[noreturn]] void start_app(StartupOptions options);
[[noreturn]] void run_app();

}  // namespace vandrel
