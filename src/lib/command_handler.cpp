/*
 * Runs the request as a host command and settles its reply with the value or the error text; an
 * unknown name settles nothing.
 */
#include "lib/command_handler.h"

#include "lib/host_commands.h"

namespace vandrel {

bool handle_invoke(const Request& request, Reply reply, const permissions::FsScope& scope) {
  std::optional<Answer> answer = run_host_command(request.command, request.args, scope);
  if (!answer) return false;
  if (answer->ok) {
    reply.resolve(std::move(answer->value));
  } else {
    reply.reject(std::move(answer->error));
  }
  return true;
}

}  // namespace vandrel
