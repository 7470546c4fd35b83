// For test hosts only: dialogs answered without a person. The application
// never calls this, so its dialogs are always GTK's.
#pragma once

#include <memory>

#include "services/dialog_backend.h"

namespace vandrel::services {

// Every dialog service made after this call uses `backend`.
void override_dialog_backend(std::shared_ptr<DialogBackend> backend);

}  // namespace vandrel::services
