// The host as the services' end-to-end test runs it: the production start-up
// with a test page compiled in, and `e2e_report`, which prints the page's
// findings on standard output. With a JSON list of answers as the argument
// the dialogs are scripted; with "native" they are GTK's own.
#include <iostream>
#include <memory>
#include <string>

#include "lib/run_app.h"
#include "services/dialog_backend_override.h"
#include "services/tests/scripted_dialog_backend.h"

namespace {

std::string mode = "scripted";

bool test_commands(const vandrel::Request& request, vandrel::Reply reply) {
  if (request.command == "e2e_mode") {
    reply.resolve(mode);
    return true;
  }
  if (request.command != "e2e_report") return false;
  std::cout << "E2E " << request.args.dump() << std::endl;
  reply.resolve(nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <dialog answers.json> | native\n";
    return 2;
  }
  if (std::string(argv[1]) == "native") {
    mode = "native";
  } else {
    vandrel::services::override_dialog_backend(std::make_shared<vandrel::services::ScriptedDialogBackend>(argv[1]));
  }
  vandrel::start_app({test_commands, {}, false});
}
