// The direct solve of the conduction system: T. Davis's concise LDLᵀ
// (elimination tree, up-looking numeric factorisation row by row, triangular
// solves) with pivots clamped away from zero, so that a singular system still
// gets an answer, on an approximate-minimum-degree order. Built natively for
// the tests and to WebAssembly, inside the mesher's module, for the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vandrel::fe {

// Every refusal of the input; what() is the text the page shows.
class SolverInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A pivot smaller than this share of its column's scale becomes that share,
// whatever its sign. The scale is the column's own diagonal (its largest entry
// when the diagonal is zero, 1 for an empty column), so the floor moves with
// the matrix: a system solves the same whether its conductivities are given in
// W/mK or a mistyped 1e-21 of that, and a diagonal scaling D A D leaves every
// pivot in the same proportion to its floor. In a positive-definite matrix a
// pivot is at least the smallest eigenvalue and a diagonal at most the
// largest, so only a condition number beyond 1e20, which double precision
// cannot solve anyway, meets the floor: it acts on pivots that cancel to zero,
// the empty rows and singular parts that must still get an answer. Against a
// unit diagonal, as in a conduction system in W/mK, it is an absolute 1e-20.
inline constexpr double kPivotFloor = 1e-20;

// Matrix entries as the page sends them. Indices arrive as doubles so that a
// fraction, a negative or a not-a-number index is seen here, not rounded away
// on the way in.
struct Entries {
  const double* rows = nullptr;
  const double* columns = nullptr;
  const double* values = nullptr;
  std::size_t count = 0;
};

// The upper triangle (row <= column) of a symmetric matrix by columns, rows
// ascending within each column, repeated entries summed.
struct UpperMatrix {
  int n = 0;
  std::vector<int> column_start;  // n + 1
  std::vector<int> rows;
  std::vector<double> values;
};

// A whole symmetric matrix, both halves given (at most one entry per position
// and half counts as given; repeats are summed). Throws SolverInputError for
// a size that is no whole number from 1, an index outside the matrix, a value
// or a sum of repeated values that is not finite, a matrix without entries, or
// one whose halves differ.
UpperMatrix upper_of_symmetric(double n, const Entries& entries);

// The upper triangle alone (row <= column). Throws SolverInputError as above,
// and for an entry below the diagonal.
UpperMatrix upper_of_triangle(double n, const Entries& entries);

// Approximate minimum degree (Eigen's AMDOrdering): order[k] is the node
// eliminated at position k.
std::vector<int> amd_order(const UpperMatrix& upper);

// The given order (order[k] = node at position k), checked to be a
// permutation of 0 … n − 1.
std::vector<int> checked_order(const double* order, std::size_t length, int n);

struct LdlFactor {
  std::vector<int> order;
  // The strictly lower factor L by columns, and the diagonal D.
  std::vector<int> column_start;
  std::vector<int> rows;
  std::vector<double> values;
  std::vector<double> diagonal;
  // Work vector of the solve, reused by every call.
  std::vector<double> work;
};

// Throws SolverInputError for a pivot that is not finite (the factor
// overflowed: the matrix's values lie too far apart for double precision).
LdlFactor factor_ldl(const UpperMatrix& upper, std::vector<int> order);

// x = A⁻¹ rhs; rhs must hold n finite values. x may not alias rhs.
// Throws SolverInputError for a right-hand side of the wrong length or with a
// value that is not finite, and for a solution that is not finite.
void solve_ldl(LdlFactor& factor, const double* rhs, std::size_t length, double* x);

}  // namespace vandrel::fe
