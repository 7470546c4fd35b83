// The host as the engine soak runs it: the production start-up with the soak
// page compiled in instead of the application's page. The page asks for its
// plan and hands each fresh module instance's line back, which is printed on
// standard output as "SOAK <line>"; "SOAK-DONE" follows the last one.
//   vandrel_soak_host <cases.json> <instances per lane> <lanes>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "lib/run_app.h"

namespace {

struct Plan {
  nlohmann::json cases;
  int instances = 0;
  int lanes = 0;
};

Plan read_plan(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " <cases.json> <instances per lane> <lanes>\n";
    std::exit(2);
  }
  std::ifstream file(argv[1]);
  Plan plan{nlohmann::json::parse(file, nullptr, false), std::atoi(argv[2]), std::atoi(argv[3])};
  if (plan.cases.is_discarded() || !plan.cases.is_array() || plan.instances < 1 || plan.lanes < 1) {
    std::cerr << argv[0] << ": unreadable cases file " << argv[1] << " or counts " << argv[2] << ", " << argv[3] << "\n";
    std::exit(2);
  }
  return plan;
}

Plan plan;

bool soak_commands(const vandrel::Request& request, vandrel::Reply reply) {
  if (request.command == "soak_plan") {
    reply.resolve({{"cases", plan.cases}, {"instances", plan.instances}, {"lanes", plan.lanes}});
    return true;
  }
  if (request.command == "soak_line") {
    std::cout << "SOAK " << request.args.value("line", std::string("error:no_line")) << std::endl;
    reply.resolve(nullptr);
    return true;
  }
  if (request.command == "soak_done") {
    std::cout << "SOAK-DONE" << std::endl;
    reply.resolve(nullptr);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  plan = read_plan(argc, argv);
  vandrel::start_app({soak_commands, {}, false});
}
