// GPU conjugate-gradient solver of the host: the bodies of the `check_gpu`
// and `solve_gpu` commands. Every call creates and releases its own GPU
// objects; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vandrel::gpu {

struct AdapterInfo {
  std::string name;
  std::string backend;
};

// A compressed-row system A x = rhs with n unknowns.
struct CsrSystem {
  std::vector<double> values;
  std::vector<uint32_t> col_idx;
  std::vector<uint32_t> row_ptr;
  std::vector<double> rhs;
  uint32_t n = 0;
};

// The adapter the solver would use, or the error text for the page.
std::variant<AdapterInfo, std::string> check_gpu();

// Solves the system on the GPU. max_iter 0 means 2n + 1000; a tolerance that is
// not positive means 1e-10 (absolute, on the residual's 2-norm). The string
// alternative is the error text the page receives.
std::variant<std::vector<double>, std::string> solve_gpu(const CsrSystem& system, uint32_t max_iter,
                                                         double tolerance);

// "<adapter name> (<backend>)", the text `check_gpu` answers the page with.
std::string describe_adapter(const AdapterInfo& info);

}  // namespace vandrel::gpu
