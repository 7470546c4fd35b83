// The "dialog" and "fs" services of the host. Both share one file-system
// scope: dialog choices and drops grow it, the file commands consult it.
//
// Usage (start-up):
//   auto scope = std::make_shared<vandrel::permissions::FsScope>();
//   builder.register_service(vandrel::services::make_dialog_service(scope))
//          .register_service(vandrel::services::make_fs_service(scope));
//   builder.invoke_handler([scope](const vandrel::Request& r, vandrel::Reply reply) {
//     return vandrel::handle_invoke(r, std::move(reply), *scope);
//   });
#pragma once

#include <memory>

#include "framework/service.h"
#include "permissions/fs_scope.h"

namespace vandrel::services {

std::shared_ptr<Service> make_dialog_service(std::shared_ptr<permissions::FsScope> scope);
std::shared_ptr<Service> make_fs_service(std::shared_ptr<permissions::FsScope> scope);

}  // namespace vandrel::services
