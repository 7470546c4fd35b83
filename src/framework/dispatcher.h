// Routes one decoded page call to the permission gate and a service, or to
// the host's command handler. GTK-free so it is tested on its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_builder.h"
#include "framework/command_gate.h"
#include "framework/command_queue.h"

namespace vandrel {

class Dispatcher {
 public:
  Dispatcher(std::vector<std::shared_ptr<Service>> services, std::shared_ptr<const CommandGate> gate,
             CommandHandler handler);

  // Main thread. Always leads to exactly one answer on `reply`.
  void dispatch(Request request, Window& window, Reply reply);

  const std::vector<std::shared_ptr<Service>>& services() const { return services_; }

 private:
  std::vector<std::shared_ptr<Service>> services_;
  std::map<std::string, std::shared_ptr<Service>, std::less<>> by_name_;
  std::shared_ptr<const CommandGate> gate_;
  CommandHandler handler_;
  CommandQueue queue_;
};

}  // namespace vandrel
