// The application as the page shell's end-to-end test runs it: the
// production start-up and the shipping page, with every native dialog
// answered from a JSON list (see the scripted dialog backend).
#include <iostream>
#include <memory>

#include "lib/run_app.h"
#include "services/dialog_backend_override.h"
#include "services/tests/scripted_dialog_backend.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <dialog answers.json>\n";
    return 2;
  }
  vandrel::services::override_dialog_backend(std::make_shared<vandrel::services::ScriptedDialogBackend>(argv[1]));
  vandrel::start_app({});
}
