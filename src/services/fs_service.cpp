/*
 * Posts each command to the worker queue, where its reply is settled, and widens the shared scope
 * by the paths dropped on a window.
 */
#include "services/fs_service.h"

#include "services/file_commands.h"

namespace vandrel::services {

void FsService::handle(std::string_view command, Request request, Window&, Reply reply) {
  // The job owns its command text, since the view's characters may be gone when it runs.
  queue_.post([scope = scope_, command = std::string(command), request = std::move(request), reply] {
    Answer answer = run_file_command(command, request, *scope);
    if (answer.ok) {
      reply.resolve(std::move(answer.value));
    } else {
      reply.reject(std::move(answer.error));
    }
  });
}

void FsService::on_files_dropped(const std::vector<std::filesystem::path>& paths, Window&) {
  for (const auto& path : paths) {
    try {
      scope_->allow_dropped(path.string());
    } catch (const permissions::ScopeError&) {
      // A drop that cannot extend the scope has no other effect.
    }
  }
}

}  // namespace vandrel::services
