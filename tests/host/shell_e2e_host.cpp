// The application as the host's end-to-end scripts run it: the production
// start-up and the shipping page, with every native dialog and every
// download's save dialog answered from a JSON list (see the scripted dialog
// backend). Each save dialog's proposed file name is written to standard
// error as "proposed name: <name>". With a second argument, a folder, the
// page probe serves there. The page's console goes to standard output. With
// VANDREL_E2E_LATE_STYLE_MS set, the page's style sheets are answered that
// many milliseconds late, as a loaded machine's web process may get them.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include "lib/run_app.h"
#include "page_probe.h"
#include "services/dialog_backend.h"
#include "services/dialog_backend_override.h"
#include "services/tests/scripted_dialog_backend.h"

namespace {
using vandrel::services::DialogBackend;
using vandrel::services::FileDialogRequest;
using vandrel::services::MessageDialogRequest;

class ProposalLoggingBackend final : public DialogBackend {
 public:
  explicit ProposalLoggingBackend(std::shared_ptr<DialogBackend> inner) : inner_(std::move(inner)) {}

  void choose_files(const FileDialogRequest& request, vandrel::Window& window, FilesChosen done) override {
    if (request.kind == FileDialogRequest::Kind::Save) {
      std::cerr << "proposed name: " << request.default_path.value_or("") << std::endl;
    }
    inner_->choose_files(request, window, std::move(done));
  }

  void show_message(const MessageDialogRequest& request, vandrel::Window& window, Answered done) override {
    inner_->show_message(request, window, std::move(done));
  }

 private:
  std::shared_ptr<DialogBackend> inner_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: " << argv[0] << " <dialog answers.json> [probe folder]\n";
    return 2;
  }
  auto dialogs = std::make_shared<vandrel::services::ScriptedDialogBackend>(argv[1]);
  vandrel::services::override_dialog_backend(std::make_shared<ProposalLoggingBackend>(dialogs));
  if (argc == 3) vandrel::testing::start_page_probe(argv[2]);
  vandrel::StartupOptions options;
  options.console_to_stdout = true;
  if (const char* late = std::getenv("VANDREL_E2E_LATE_STYLE_MS")) {
    const unsigned ms = static_cast<unsigned>(std::strtoul(late, nullptr, 10));
    options.answer_delay = [ms](std::string_view key) { return key.ends_with(".css") ? ms : 0u; };
  }
  options.download_dialogs.choose = [dialogs](vandrel::Window*, const std::string& suggested, auto done) {
    dialogs->choose_download(suggested, std::move(done));
  };
  options.download_dialogs.failed = [dialogs](vandrel::Window* parent, const std::string& path, const std::string& reason) {
    MessageDialogRequest notice;
    notice.message = vandrel::download_failure_title(path) + ": " + reason;
    notice.level = MessageDialogRequest::Level::Error;
    if (parent) dialogs->show_message(notice, *parent, [](bool) {});
  };
  vandrel::start_app(std::move(options));
}
