// The application with scripted dialogs, as the menu end-to-end test runs it:
// besides the scripted answers, every save dialog's proposed file name is
// written to standard error as "proposed name: <name>".
#include <iostream>
#include <memory>

#include "lib/run_app.h"
#include "services/dialog_backend.h"
#include "services/dialog_backend_override.h"
#include "services/tests/scripted_dialog_backend.h"

namespace {

class ProposalLoggingBackend final : public vandrel::services::DialogBackend {
 public:
  explicit ProposalLoggingBackend(std::shared_ptr<vandrel::services::DialogBackend> inner) : inner_(std::move(inner)) {}

  void choose_files(const vandrel::services::FileDialogRequest& request, vandrel::Window& window,
                    FilesChosen done) override {
    if (request.kind == vandrel::services::FileDialogRequest::Kind::Save) {
      std::cerr << "proposed name: " << request.default_path.value_or("") << std::endl;
    }
    inner_->choose_files(request, window, std::move(done));
  }

  void show_message(const vandrel::services::MessageDialogRequest& request, vandrel::Window& window,
                    Answered done) override {
    inner_->show_message(request, window, std::move(done));
  }

 private:
  std::shared_ptr<vandrel::services::DialogBackend> inner_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <dialog answers.json>\n";
    return 2;
  }
  auto scripted = std::make_shared<vandrel::services::ScriptedDialogBackend>(argv[1]);
  vandrel::services::override_dialog_backend(std::make_shared<ProposalLoggingBackend>(scripted));
  vandrel::start_app({});
}
