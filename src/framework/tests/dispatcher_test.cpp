/*
 * Drives a Dispatcher from the outside, through the two kinds of command it routes:
 * "plugin:<service>|<command>", which passes a CommandGate and then reaches a Service, and plain
 * names, which go to a host handler function. The helper call() sends one request, blocks until
 * the Reply callback fires and counts the answers. The table test runs one dispatcher setup over
 * many command names. The remaining tests cover a null gate, a null handler, duplicate service
 * names, and the threading and order of host commands.
 */
#include <gtest/gtest.h>

#include <future>

#include "framework/dispatcher.h"
#include "framework/testing/fake_window.h"
#include "framework/window.h"

namespace vandrel {
namespace {

using test_support::FakeWindow;

// Each command stands for one way a service can end a call: it throws, returns without answering,
// rejects an unknown name, or resolves. The command parameter holds the part after the bar, while
// request.command keeps the full name; the rejection uses the latter, so its text reads "Command
// plugin:echo|nope not found".
class EchoService final : public Service {
 public:
  std::string name() const override { return "echo"; }
  void handle(std::string_view command, Request request, Window&, Reply reply) override {
    if (command == "throw") throw std::runtime_error("service failed");
    if (command == "silent") return;  // drops its reply unanswered
    if (command != "say") return reply.reject(command_not_found(request.command));
    reply.resolve(request.args);
  }
};

// The gate also lets "plugin:ghost|" through although no such service is registered. That
// separates the two refusals: "plugin:fs|remove" stops here with "not allowed by ACL", while
// "plugin:ghost|x" passes and fails as "not found".
class AllowEchoGate final : public CommandGate {
 public:
  std::optional<std::string> check(std::string_view, std::string_view command) const override {
    if (command.starts_with("plugin:echo|") || command.starts_with("plugin:ghost|")) return std::nullopt;
    return command_not_allowed(command);
  }
};

// Dispatches one call and waits for its answer (the command thread answers asynchronously).
Answer call(Dispatcher& dispatcher, std::string command, nlohmann::json args = nlohmann::json::object()) {
  // The callback shares ownership of the promise and the counter, so a late second answer would
  // still find them alive after this function has returned.
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  auto count = std::make_shared<std::atomic<int>>(0);
  FakeWindow window;
  Request request;
  request.command = std::move(command);
  request.args = std::move(args);
  request.window_label = "main";
  dispatcher.dispatch(std::move(request), window, Reply([promise, count](Answer a) {
                        // Setting a promise twice throws std::future_error, so only the first
                        // answer is stored; later ones merely raise the count.
                        if (count->fetch_add(1) == 0) promise->set_value(std::move(a));
                      }));
  // Blocks until an answer arrives, which also keeps the local window alive while the command
  // runs. A call that is never answered would hang the test here.
  Answer answer = future.get();
  EXPECT_EQ(count->load(), 1);
  return answer;
}

bool host_handler(const Request& request, Reply reply) {
  if (request.command == "ping") {
    reply.resolve("pong");
    reply.resolve("second answers are ignored");
    return true;
  }
  if (request.command == "boom") throw std::runtime_error("handler failed");
  // False means the handler does not know the command; the "PING" case expects this to become a
  // "not found" error, which also shows that names are case-sensitive.
  return false;
}

struct DispatchCase {
  std::string command;
  bool ok;
  std::string expected;  // error text, or the JSON dump of the value
};
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.command; }

class DispatchTable : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTable, AnswersEveryCallExactlyOnce) {
  Dispatcher dispatcher({std::make_shared<EchoService>()}, std::make_shared<AllowEchoGate>(), host_handler);
  Answer answer = call(dispatcher, GetParam().command, {{"x", 1}});
  EXPECT_EQ(answer.ok, GetParam().ok);
  // One string serves both outcomes. Values are compared as JSON dumps, so the string answer of
  // "ping" is expected with its quotes, as "pong", while error texts are compared bare.
  EXPECT_EQ(answer.ok ? answer.value.dump() : answer.error, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchTable,
    testing::Values(DispatchCase{"plugin:echo|say", true, R"({"x":1})"},
                    DispatchCase{"plugin:fs|remove", false, "Command plugin:fs|remove not allowed by ACL"},
                    DispatchCase{"plugin:ghost|x", false, "Command plugin:ghost|x not found"},
                    DispatchCase{"plugin:echo|nope", false, "Command plugin:echo|nope not found"},
                    DispatchCase{"plugin:echo|throw", false, "service failed"},
                    DispatchCase{"plugin:echo|silent", false, "command dropped without an answer"},
                    DispatchCase{"ping", true, R"("pong")"},
                    DispatchCase{"PING", false, "Command PING not found"},
                    DispatchCase{"boom", false, "handler failed"}));

TEST(Dispatcher, DefaultGateRefusesEveryServiceCommandButNotHostCommands) {
  // A null gate must refuse rather than allow. Host commands do not pass the gate, so "ping" still
  // answers.
  Dispatcher dispatcher({std::make_shared<EchoService>()}, nullptr, host_handler);
  EXPECT_EQ(call(dispatcher, "plugin:echo|say").error, "Command plugin:echo|say not allowed by ACL");
  EXPECT_EQ(call(dispatcher, "ping").value, "pong");
}

TEST(Dispatcher, WithoutHandlerHostCommandsAreNotFound) {
  Dispatcher dispatcher({}, nullptr, nullptr);
  EXPECT_EQ(call(dispatcher, "solve_gpu").error, "Command solve_gpu not found");
}

TEST(Dispatcher, RefusesTwoServicesOfOneName) {
  EXPECT_THROW(Dispatcher({std::make_shared<EchoService>(), std::make_shared<EchoService>()}, nullptr, nullptr),
               FrameworkError);
}

TEST(Dispatcher, HostCommandsRunOffTheCallingThreadOneAfterAnother) {
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0}, overlap{0};
  const auto caller = std::this_thread::get_id();
  std::atomic<bool> off_thread{true};
  Dispatcher dispatcher({}, nullptr, [&](const Request& request, Reply reply) {
    if (std::this_thread::get_id() == caller) off_thread = false;
    // fetch_add returns the value before the increment, so anything but 0 means another handler
    // call is between here and the decrement. The sleep widens that span to make an overlap likely
    // to show.
    if (running.fetch_add(1) != 0) overlap++;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
      std::lock_guard lock(mutex);
      order.push_back(request.args["i"].get<int>());
    }
    running--;
    // Resolving comes last, after the order and counters are updated. The test thread wakes
    // through these futures, so it may then read the order without taking the lock.
    reply.resolve(nullptr);
    return true;
  });
  std::vector<std::future<void>> done;
  FakeWindow window;
  for (int i = 0; i < 5; ++i) {
    auto promise = std::make_shared<std::promise<void>>();
    done.push_back(promise->get_future());
    Request request;
    request.command = "work";
    request.args = {{"i", i}};
    dispatcher.dispatch(std::move(request), window, Reply([promise](Answer) { promise->set_value(); }));
  }
  // Waiting for all five answers also keeps the locals that the handler captured by reference
  // valid while it uses them.
  for (auto& f : done) f.get();
  EXPECT_TRUE(off_thread);
  EXPECT_EQ(overlap.load(), 0);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace vandrel
