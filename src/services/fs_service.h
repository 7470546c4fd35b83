// The "fs" service: the file commands on paths the scope allows, run one
// after another on a thread of the service's own, and the drop rule that
// grows the scope.
#pragma once

#include <memory>

#include "framework/command_queue.h"
#include "framework/service.h"
#include "permissions/fs_scope.h"

namespace vandrel::services {

class FsService final : public Service {
 public:
  explicit FsService(std::shared_ptr<permissions::FsScope> scope) : scope_(std::move(scope)) {}

  std::string name() const override { return "fs"; }
  void handle(std::string_view command, Request request, Window& window, Reply reply) override;
  void on_files_dropped(const std::vector<std::filesystem::path>& paths, Window& window) override;

 private:
  std::shared_ptr<permissions::FsScope> scope_;
  // Declared last: its destructor joins the worker before the scope goes.
  CommandQueue queue_;
};

}  // namespace vandrel::services
