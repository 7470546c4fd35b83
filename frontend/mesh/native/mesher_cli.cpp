// Runs the native mesher on requests read from standard input, one JSON line
// of output per request. The Node tests compare the WebAssembly build against
// it, and the benchmark times it.
//
// Request: "maxArea minAngleDeg maxAddedVertices regionCount", then for each
// region "vertexCount x0 y0 x1 y1 ...", all whitespace-separated.
// With --summary the answer omits the mesh itself.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "triangulate.h"

namespace {

bool next_number(double& out) {
  std::string token;
  if (!(std::cin >> token)) return false;
  char* end = nullptr;
  out = std::strtod(token.c_str(), &end);
  if (end == token.c_str() || *end != '\0') {
    std::cerr << "not a number: " << token << '\n';
    std::exit(2);
  }
  return true;
}

double require_number() {
  double v = 0;
  if (!next_number(v)) {
    std::cerr << "request ends early\n";
    std::exit(2);
  }
  return v;
}

void print_json_string(const std::string& text) {
  std::putchar('"');
  for (char c : text) {
    if (c == '"' || c == '\\') std::putchar('\\');
    std::putchar(c);
  }
  std::putchar('"');
}

}  // namespace

int main(int argc, char** argv) {
  const bool summary = argc > 1 && std::strcmp(argv[1], "--summary") == 0;
  double max_area = 0;
  while (next_number(max_area)) {
    const double min_angle = require_number();
    const auto budget = static_cast<std::uint32_t>(require_number());
    vandrel::mesh::Regions regions(static_cast<std::size_t>(require_number()));
    for (auto& ring : regions) {
      ring.resize(static_cast<std::size_t>(require_number()));
      for (auto& p : ring) {
        p.x = require_number();
        p.y = require_number();
      }
    }
    try {
      const auto start = std::chrono::steady_clock::now();
      const auto result = vandrel::mesh::triangulate(regions, max_area, min_angle, budget);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      std::printf("{\"ms\":%.3f,\"budgetExhausted\":%s,\"nodeCount\":%zu,\"triangleCount\":%zu", took.count(),
                  result.budget_exhausted ? "true" : "false", result.nodes.size(), result.triangles.size());
      if (!summary) {
        std::printf(",\"nodes\":[");
        for (std::size_t i = 0; i < result.nodes.size(); ++i) {
          std::printf("%s{\"x\":%.17g,\"y\":%.17g}", i ? "," : "", result.nodes[i].x, result.nodes[i].y);
        }
        std::printf("],\"triangles\":[");
        for (std::size_t i = 0; i < result.triangles.size(); ++i) {
          const auto& t = result.triangles[i];
          std::printf("%s{\"n0\":%u,\"n1\":%u,\"n2\":%u,\"region_index\":%u}", i ? "," : "", t.n0, t.n1, t.n2,
                      t.region_index);
        }
        std::printf("]");
      }
      std::printf("}\n");
    } catch (const std::exception& e) {
      std::printf("{\"error\":");
      print_json_string(e.what());
      std::printf("}\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
