// The host as the end-to-end test runs it: the production start-up with the
// probe page compiled in instead of the application's page, and a few test
// commands. probe_report prints the page's findings on standard output.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "framework/web_window.h"
#include "lib/run_app.h"

namespace {

bool probe_commands(const vandrel::Request& request, vandrel::Reply reply) {
  if (request.command == "probe_report") {
    std::cout << "PROBE " << request.args.dump() << std::endl;
    reply.resolve(nullptr);
    return true;
  }
  if (request.command == "probe_echo") {
    nlohmann::json answer = {{"args", request.args}, {"headers", request.headers}};
    if (request.body) {
      std::uint64_t sum = 0;
      for (std::uint8_t b : *request.body) sum += b;
      answer["size"] = request.body->size();
      answer["sum"] = sum;
    }
    reply.resolve(answer);
    return true;
  }
  if (request.command == "probe_held") {
    reply.resolve(vandrel::held_page_replies());
    return true;
  }
  if (request.command == "probe_sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(request.args.value("ms", 0)));
    reply.resolve(request.args);
    return true;
  }
  return false;
}

// Downloads land in VANDREL_PROBE_DOWNLOADS instead of asking with a dialog.
void save_download(vandrel::Window*, const std::string& name, std::function<void(std::optional<std::string>)> done) {
  const char* dir = std::getenv("VANDREL_PROBE_DOWNLOADS");
  if (!dir) return done(std::nullopt);
  done(std::string(dir) + "/" + name);
}

}  // namespace

int main() { vandrel::start_app({probe_commands, {save_download, nullptr}, true}); }
