// The "dialog" service: open and save dialogs whose choices grow the
// file-system scope before the page hears of them, and the message, ask and
// confirm dialogs behind the page's alert and confirm.
#pragma once

#include <memory>

#include "framework/service.h"
#include "permissions/fs_scope.h"
#include "services/dialog_backend.h"

namespace vandrel::services {

class DialogService final : public Service {
 public:
  DialogService(std::shared_ptr<permissions::FsScope> scope, std::shared_ptr<DialogBackend> backend);

  std::string name() const override { return "dialog"; }
  std::string init_script() const override;
  void handle(std::string_view command, Request request, Window& window, Reply reply) override;

 private:
  void choose(FileDialogRequest request, Window& window, Reply reply);

  std::shared_ptr<permissions::FsScope> scope_;
  std::shared_ptr<DialogBackend> backend_;
};

}  // namespace vandrel::services
