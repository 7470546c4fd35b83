// C entry points of the direct solver in the WebAssembly build. Its
// JavaScript side (direct_solve_post.js) copies the page's arrays in, keeps a
// handle per factorisation and copies each solution out.
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "direct_solve.h"

namespace {

struct Factors {
  std::unordered_map<int, std::unique_ptr<vandrel::fe::LdlFactor>> by_handle;
  int last_handle = 0;
  std::string error;
};

Factors& factors() {
  static Factors state;
  return state;
}

// Runs `step`; a thrown error becomes the message of vandrel_solver_error and
// the answer 0, so that no exception reaches the page and the module stays usable.
template <typename Step>
int answering(Step step) {
  Factors& state = factors();
  state.error.clear();
  try {
    return step();
  } catch (const vandrel::fe::SolverInputError& e) {
    state.error = e.what();
  } catch (const std::bad_alloc&) {
    state.error = "Direct solver: not enough memory for this system";
  } catch (const std::exception& e) {
    state.error = std::string("Direct solver failed: ") + e.what();
  } catch (...) {
    state.error = "Direct solver failed for an unknown reason";
  }
  return 0;
}

enum OrderKind { kIdentity = 0, kGiven = 1, kMinimumDegree = 2 };

}  // namespace

extern "C" {

// Checks and factorises a system. `whole` 1: rows/columns/values hold both
// halves of a symmetric matrix; 0: the upper triangle. `order_kind` picks the
// identity, the given `order` (order[k] = node at position k) or the
// approximate minimum degree. Returns a handle above 0, or 0 (the message is
// in vandrel_solver_error).
int vandrel_ldl_prepare(double n, const double* rows, std::uint32_t row_count, const double* columns,
                        std::uint32_t column_count, const double* values, std::uint32_t value_count, int whole,
                        int order_kind, const double* order, std::uint32_t order_length) {
  return answering([&] {
    if (row_count != column_count || row_count != value_count) {
      throw vandrel::fe::SolverInputError("Direct solver: the entries have " + std::to_string(row_count) + " rows, " +
                                          std::to_string(column_count) + " columns and " +
                                          std::to_string(value_count) + " values");
    }
    const vandrel::fe::Entries entries{rows, columns, values, row_count};
    vandrel::fe::UpperMatrix upper =
        whole ? vandrel::fe::upper_of_symmetric(n, entries) : vandrel::fe::upper_of_triangle(n, entries);
    std::vector<int> positions;
    if (order_kind == kMinimumDegree) {
      positions = vandrel::fe::amd_order(upper);
    } else if (order_kind == kGiven) {
      positions = vandrel::fe::checked_order(order, order_length, upper.n);
    } else {
      positions.resize(upper.n);
      for (int k = 0; k < upper.n; ++k) positions[k] = k;
    }
    auto factor = std::make_unique<vandrel::fe::LdlFactor>(vandrel::fe::factor_ldl(upper, std::move(positions)));
    Factors& state = factors();
    const int handle = ++state.last_handle;
    state.by_handle.emplace(handle, std::move(factor));
    return handle;
  });
}

// Solves with a prepared factor into x (length values). Returns 1, or 0 with
// the message in vandrel_solver_error.
int vandrel_ldl_solve(int handle, const double* rhs, std::uint32_t length, double* x) {
  return answering([&] {
    const auto found = factors().by_handle.find(handle);
    if (found == factors().by_handle.end()) {
      throw vandrel::fe::SolverInputError("Direct solver: this factorisation has been released");
    }
    vandrel::fe::solve_ldl(*found->second, rhs, length, x);
    return 1;
  });
}

// Entries of the strictly lower factor.
double vandrel_ldl_fill(int handle) {
  const auto found = factors().by_handle.find(handle);
  return found == factors().by_handle.end() ? 0 : static_cast<double>(found->second->values.size());
}

// Frees a factorisation; an unknown handle is ignored.
void vandrel_ldl_release(int handle) { factors().by_handle.erase(handle); }

const char* vandrel_solver_error() { return factors().error.c_str(); }
}
