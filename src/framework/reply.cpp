/*
 * Copies of a Reply share one State, whose atomic flag lets a single answer through to the sink;
 * the State's destructor answers when nobody has.
 */
#include <atomic>

#include "framework/request.h"

namespace vandrel {

struct Reply::State {
  Sink sink;
  std::atomic<bool> answered{false};

  void deliver(Answer answer) {
    // One atomic step reads and sets the flag, so two threads answering at once cannot both pass.
    if (answered.exchange(true)) return;
    sink(std::move(answer));
  }
  ~State() {
    if (!answered.load()) sink(Answer{false, nullptr, "command dropped without an answer"});
  }
};

Reply::Reply(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

void Reply::resolve(nlohmann::json value) const { state_->deliver(Answer{true, std::move(value), {}}); }

void Reply::reject(std::string message) const { state_->deliver(Answer{false, nullptr, std::move(message)}); }

}  // namespace vandrel
