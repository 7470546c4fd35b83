/*
 * Serves the page's dialog commands without blocking: the arguments are decoded, the backend is
 * started with a callback that holds the reply, and the answer goes out when that callback runs.
 * For file dialogs the callback first adds the chosen paths to the shared scope. The page script
 * routes alert and confirm through the same commands.
 */
#include "services/dialog_service.h"

#include "framework/replace_file.h"

namespace vandrel::services {
namespace {
using nlohmann::json;

// Sends the page's alert to the native message dialog without waiting, and
// turns its confirm into a promise of the user's answer.
constexpr const char* kPageScript = R"JS((() => {
  const host = window.__VANDREL_HOST__;
  if (!host) return;
  const text = (message) => (message === undefined ? '' : String(message));
  window.alert = (message) => {
    host.invoke('plugin:dialog|message', { message: text(message) }).catch(() => {});
  };
  window.confirm = (message) =>
    host.invoke('plugin:dialog|confirm', { message: text(message) }).then((answer) => answer === true, () => false);
})();
)JS";

}  // namespace

DialogService::DialogService(std::shared_ptr<permissions::FsScope> scope, std::shared_ptr<DialogBackend> backend)
    : scope_(std::move(scope)), backend_(std::move(backend)) {}

std::string DialogService::init_script() const { return kPageScript; }

// `command` is the short name used for dispatch; request.command is the full one and goes into
// error texts.
void DialogService::handle(std::string_view command, Request request, Window& window, Reply reply) {
  using Buttons = MessageDialogRequest::Buttons;
  try {
    if (command == "open" || command == "save") {
      const auto kind = command == "open" ? FileDialogRequest::Kind::Open : FileDialogRequest::Kind::Save;
      auto decoded = decode_file_dialog(kind, request.command, request.args);
      choose(std::move(decoded), window, reply);
      return;
    }
    // An unknown name also falls to OkCancel here, but is rejected below before the value is used.
    const Buttons buttons = command == "message" ? Buttons::Ok
                            : command == "ask"   ? Buttons::YesNo
                                                 : Buttons::OkCancel;
    if (command != "message" && command != "ask" && command != "confirm") {
      reply.reject(command_not_found(request.command));
      return;
    }
    auto decoded = decode_message_dialog(buttons, request.command, request.args);
    backend_->show_message(decoded, window, [reply, buttons](bool ok) {
      // A plain message has no choice to report, so the page gets null however it was closed.
      if (buttons == Buttons::Ok) {
        reply.resolve(nullptr);
      } else {
        reply.resolve(ok);
      }
    });
  } catch (const InvalidArgs& e) {
    reply.reject(e.what());
  }
}

void DialogService::choose(FileDialogRequest request, Window& window, Reply reply) {
  const bool multiple = request.multiple;
  const bool directory = request.kind == FileDialogRequest::Kind::Open && request.directory;
  const auto depth = request.recursive ? permissions::DirectoryDepth::Recursive
                                       : permissions::DirectoryDepth::DirectEntries;
  // The callback copies what it needs and does not capture `this`, so it does not depend on the
  // service still existing when the user answers.
  backend_->choose_files(request, window, [scope = scope_, reply, multiple, directory, depth](
                                              std::optional<std::vector<std::string>> chosen) {
    // Cancelling is an ordinary answer, null, not a rejection.
    if (!chosen || chosen->empty()) {
      reply.resolve(nullptr);
      return;
    }
    // The scope grows before the page hears the answer, so its next file
    // command on the chosen path is allowed.
    for (const std::string& path : *chosen) {
      try {
        if (directory) {
          scope->allow_directory(path, depth);
        } else {
          scope->allow_file(path);
        }
      } catch (const permissions::ScopeError& e) {
        // A refusal the system gave reads as every other file failure does.
        const int error = e.code().value();
        // Code 0 means that no system error lies behind the refusal, so its own text is used.
        reply.reject(error != 0 ? file_failure_text("open file", path, error) : e.what());
        return;
      } catch (const std::exception& e) {
        reply.reject(e.what());
        return;
      }
    }
    // The shape follows the request, not the count: one path chosen with `multiple` is still an
    // array.
    if (multiple) {
      reply.resolve(json(*chosen));
    } else {
      reply.resolve(chosen->front());
    }
  });
}

}  // namespace vandrel::services
