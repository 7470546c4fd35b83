/*
 * Splits calls by their command name. Those starting with "plugin:" pass the gate and run in a
 * service on the calling thread; the rest are queued for the host handler on the worker thread. An
 * exception on either path becomes a rejection.
 */
#include "framework/dispatcher.h"

#include <exception>

namespace vandrel {

namespace {
constexpr std::string_view kServicePrefix = "plugin:";

std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace

Dispatcher::Dispatcher(std::vector<std::shared_ptr<Service>> services, std::shared_ptr<const CommandGate> gate,
                       CommandHandler handler)
    : services_(std::move(services)),
      gate_(gate ? std::move(gate) : std::make_shared<DenyAllServicesGate>()),
      handler_(std::move(handler)) {
  for (const auto& service : services_) {
    if (!by_name_.emplace(service->name(), service).second)
      throw FrameworkError("service registered twice: " + service->name());
  }
}

void Dispatcher::dispatch(Request request, Window& window, Reply reply) {
  const std::string& command = request.command;
  if (command.starts_with(kServicePrefix)) {
    if (auto refusal = gate_->check(request.window_label, command)) {
      reply.reject(*refusal);
      return;
    }
    std::string_view rest = std::string_view(command).substr(kServicePrefix.size());
    // "plugin:store|get" gives the service "store" and the command "get". Without a bar the lookup
    // is skipped and the call is rejected as not found.
    std::size_t bar = rest.find('|');
    auto it = bar == std::string_view::npos ? by_name_.end() : by_name_.find(rest.substr(0, bar));
    if (it == by_name_.end()) {
      reply.reject(command_not_found(command));
      return;
    }
    // Taken before the request moves on: `rest` views into its name.
    const std::string service_command(rest.substr(bar + 1));
    try {
      it->second->handle(service_command, std::move(request), window, reply);
    } catch (...) {
      reply.reject(describe(std::current_exception()));
    }
    return;
  }
  // The job owns the request, since dispatch returns before it runs. Capturing `this` holds
  // because queue_ is the last member: it is destroyed first and joins its thread while handler_
  // still exists.
  queue_.post([this, request = std::move(request), reply] {
    try {
      if (!handler_ || !handler_(request, reply)) reply.reject(command_not_found(request.command));
    } catch (...) {
      reply.reject(describe(std::current_exception()));
    }
  });
}

}  // namespace vandrel
