/*
 * Creates the dialog and fs services around the scope passed in, with GTK dialogs unless another
 * backend was set beforehand.
 */
#include "services/host_services.h"

#include "services/dialog_backend_override.h"
#include "services/dialog_service.h"
#include "services/fs_service.h"
#include "services/gtk_dialog_backend.h"

namespace vandrel::services {
namespace {

// The static is built on first call, so the order of static initialization does not matter.
std::shared_ptr<DialogBackend>& overridden_backend() {
  static std::shared_ptr<DialogBackend> backend;
  return backend;
}

}  // namespace

void override_dialog_backend(std::shared_ptr<DialogBackend> backend) { overridden_backend() = std::move(backend); }

std::shared_ptr<Service> make_dialog_service(std::shared_ptr<permissions::FsScope> scope) {
  // Chosen once per service: an override set later reaches only services made after it.
  std::shared_ptr<DialogBackend> backend = overridden_backend();
  if (!backend) backend = std::make_shared<GtkDialogBackend>();
  return std::make_shared<DialogService>(std::move(scope), std::move(backend));
}

std::shared_ptr<Service> make_fs_service(std::shared_ptr<permissions::FsScope> scope) {
  return std::make_shared<FsService>(std::move(scope));
}

}  // namespace vandrel::services
