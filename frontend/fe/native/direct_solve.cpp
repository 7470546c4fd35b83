/*
 * Turns the loose entries of a symmetric sparse matrix into an LDLᵀ factor and solves with it.
 * Entries are checked, grouped by column and summed to one value per position in an UpperMatrix;
 * an elimination order, from Eigen or from the caller, then goes with that matrix into factor_ldl,
 * which reorders, predicts the factor's shape and fills it. solve_ldl moves the right-hand side
 * into elimination order, runs the triangular and diagonal solves and moves the result back. The
 * factor carries its own scratch vector, so two solves on one factor must not overlap in time.
 * Input that cannot be handled leaves as a SolverInputError.
 */
#include "direct_solve.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace vandrel::fe {
namespace {

// Halves that differ by less than this, relative to the larger, count as equal.
constexpr double kSymmetryTolerance = 1e-12;

// Seventeen significant digits tell any two doubles apart, so two halves refused for a tiny
// difference do not print alike. The default format drops trailing zeros, so 2.5 still reads as
// 2.5.
std::string text(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

[[noreturn]] void refuse(const std::string& message) { throw SolverInputError("Direct solver: " + message); }

// The condition is written as a negation so that a NaN, which fails each comparison, is refused
// too. The range test must come before the cast, because converting a double outside the range of
// int is undefined.
int checked_size(double n) {
  if (!(n >= 1 && n <= std::numeric_limits<int>::max() && n == std::floor(n))) {
    refuse("the system size must be a whole number from 1, got " + text(n));
  }
  return static_cast<int>(n);
}

// Takes doubles because it also prints refused indices, such as (0.5, 0) or (nan, 0).
std::string position(double row, double column) {
  std::ostringstream out;
  out.precision(17);
  out << '(' << row << ", " << column << ')';
  return out.str();
}

// NaN fails the comparisons and is no index; -0.0 passes and casts to 0. A true result makes the
// later cast to int exact.
bool is_index(double value, int n) { return value >= 0 && value < n && value == std::floor(value); }

// One entry on its way into a column: its row, which half it came from, its value.
struct Placed {
  int row;
  // True for an entry given below the diagonal and stored here at its mirrored position. A
  // diagonal entry is false and so belongs to the upper half.
  bool lower;
  double value;
};

// Entries filed by column: those of column c are entries[start[c]] up to entries[start[c + 1]].
struct Columns {
  // Holds n + 1 offsets: columns with 2, 0 and 1 entries give 0, 2, 2, 3, so an empty column has
  // equal start and end.
  std::vector<std::size_t> start;
  std::vector<Placed> entries;
};

// Checks every entry and files it under the larger of its two indices, in
// input order, rows ascending within each column after the sort.
Columns columns_of(int n, const Entries& entries, bool upper_only) {
  if (entries.count == 0) refuse("the system has no matrix entries");
  std::vector<std::size_t> counts(n, 0);
  for (std::size_t k = 0; k < entries.count; ++k) {
    const double r = entries.rows[k];
    const double c = entries.columns[k];
    if (!is_index(r, n) || !is_index(c, n)) {
      refuse("entry " + std::to_string(k) + " at " + position(r, c) + " lies outside the " + std::to_string(n) +
             " × " + std::to_string(n) + " matrix");
    }
    if (!std::isfinite(entries.values[k])) {
      refuse("entry " + std::to_string(k) + " at " + position(r, c) + " is not finite (" + text(entries.values[k]) +
             ")");
    }
    if (upper_only && r > c) {
      refuse("entry " + std::to_string(k) + " at " + position(r, c) +
             " lies below the diagonal; give the upper triangle only");
    }
    // Entries (1, 3) and (3, 1) both count for column 3, which brings the two halves of a position
    // together. The casts rely on the index checks above.
    ++counts[static_cast<int>(std::max(r, c))];
  }
  Columns columns;
  columns.start.assign(n + 1, 0);
  for (int c = 0; c < n; ++c) columns.start[c + 1] = columns.start[c] + counts[c];
  columns.entries.resize(entries.count);
  // A copy of the starts that moves forward as each column fills, so that columns.start itself
  // stays intact.
  std::vector<std::size_t> next(columns.start.begin(), columns.start.end() - 1);
  for (std::size_t k = 0; k < entries.count; ++k) {
    const int r = static_cast<int>(entries.rows[k]);
    const int c = static_cast<int>(entries.columns[k]);
    columns.entries[next[std::max(r, c)]++] = {std::min(r, c), r > c, entries.values[k]};
  }
  // Stable, so repeated entries are summed in the order they were given.
  for (int c = 0; c < n; ++c) {
    // upper_of needs equal rows next to each other, since it sums one run of them at a time.
    std::stable_sort(columns.entries.begin() + columns.start[c], columns.entries.begin() + columns.start[c + 1],
                     [](const Placed& a, const Placed& b) { return a.row < b.row || (a.row == b.row && a.lower < b.lower); });
  }
  return columns;
}

[[noreturn]] void refuse_sum(int row, int column, double sum) {
  refuse("the entries at " + position(row, column) + " sum to a value that is not finite (" + text(sum) + ")");
}

// Keeps the upper half of each position; of a whole matrix, the lower half
// must agree with it.
UpperMatrix upper_of(int n, const Columns& columns, bool whole) {
  UpperMatrix upper;
  upper.n = n;
  upper.column_start.assign(n + 1, 0);
  for (int c = 0; c < n; ++c) {
    const std::size_t end = columns.start[c + 1];
    // The loop has no increment of its own: the inner loop moves p past a whole run of equal rows,
    // so each pass handles one position.
    for (std::size_t p = columns.start[c]; p < end;) {
      const int row = columns.entries[p].row;
      double above = 0, below = 0;
      bool has_above = false;
      for (; p < end && columns.entries[p].row == row; ++p) {
        const Placed& entry = columns.entries[p];
        if (entry.lower) {
          below += entry.value;
        } else {
          above += entry.value;
          has_above = true;
        }
      }
      // Finite entries may still overflow when summed.
      if (!std::isfinite(above)) refuse_sum(row, c, above);
      // The indices are swapped because the lower entries were given at (c, row).
      if (!std::isfinite(below)) refuse_sum(c, row, below);
      // A half that was not given counts as 0, so it differs from any nonzero partner by the full
      // size and is refused. The test is relative: -1 against -1.5 differs by 0.5, far above
      // 1.5e-12.
      if (whole && row != c && std::abs(above - below) > kSymmetryTolerance * std::max(std::abs(above), std::abs(below))) {
        refuse("the matrix is not symmetric: (" + std::to_string(row) + ", " + std::to_string(c) + ") holds " +
               text(above) + " but (" + std::to_string(c) + ", " + std::to_string(row) + ") holds " + text(below));
      }
      // A position given only in the lower half gets here only if its sum is 0, and is dropped.
      // Otherwise the upper value is kept as it is, not averaged with the lower one.
      if (has_above) {
        upper.rows.push_back(row);
        upper.values.push_back(above);
      }
    }
    upper.column_start[c + 1] = static_cast<int>(upper.rows.size());
  }
  return upper;
}

[[noreturn]] void refuse_overflow(const std::string& what, int node, double value) {
  refuse("the " + what + " node " + std::to_string(node) + " is not finite (" + text(value) +
         "); the system's values are too far apart in size");
}

// What each node's pivot is measured against (see kPivotFloor).
std::vector<double> pivot_scales(const UpperMatrix& upper) {
  std::vector<double> diagonal(upper.n, 0), largest(upper.n, 0);
  for (int c = 0; c < upper.n; ++c) {
    for (int p = upper.column_start[c]; p < upper.column_start[c + 1]; ++p) {
      const int r = upper.rows[p];
      const double size = std::abs(upper.values[p]);
      if (r == c) diagonal[c] = size;
      // Only the upper half is stored, so an entry has to count for both its row and its column.
      largest[r] = std::max(largest[r], size);
      largest[c] = std::max(largest[c], size);
    }
  }
  for (int k = 0; k < upper.n; ++k) {
    if (diagonal[k] == 0) diagonal[k] = largest[k] > 0 ? largest[k] : 1;
  }
  return diagonal;
}

}  // namespace

UpperMatrix upper_of_symmetric(double n, const Entries& entries) {
  const int size = checked_size(n);
  return upper_of(size, columns_of(size, entries, false), true);
}

UpperMatrix upper_of_triangle(double n, const Entries& entries) {
  const int size = checked_size(n);
  // The symmetry test is off because the lower sums are all 0 here and would make each nonzero
  // off-diagonal entry look unmatched.
  return upper_of(size, columns_of(size, entries, true), false);
}

std::vector<int> amd_order(const UpperMatrix& upper) {
  // A view of upper's arrays without a copy; the self-adjoint view below lets the ordering see
  // both halves of the pattern.
  const Eigen::Map<const Eigen::SparseMatrix<double, Eigen::ColMajor, int>> matrix(
      upper.n, upper.n, static_cast<Eigen::Index>(upper.rows.size()), upper.column_start.data(), upper.rows.data(),
      upper.values.data());
  Eigen::AMDOrdering<int> amd;
  Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> permutation;
  amd(matrix.selfadjointView<Eigen::Upper>(), permutation);
  const auto& indices = permutation.indices();
  return {indices.data(), indices.data() + indices.size()};
}

// With n values, each in range and none repeated, every node must occur, so no final search for
// gaps is needed. The length is compared first, and a wrong one keeps the loop from reading order
// at all.
std::vector<int> checked_order(const double* order, std::size_t length, int n) {
  std::vector<int> checked(n);
  std::vector<bool> seen(n, false);
  bool valid = length == static_cast<std::size_t>(n);
  for (std::size_t k = 0; valid && k < length; ++k) {
    valid = is_index(order[k], n) && !seen[static_cast<int>(order[k])];
    if (valid) {
      checked[k] = static_cast<int>(order[k]);
      seen[checked[k]] = true;
    }
  }
  if (!valid) refuse("the order must list each of the " + std::to_string(n) + " nodes exactly once");
  return checked;
}

// The order must already be a permutation of 0 to n - 1; it is used as an index here without a
// check.
LdlFactor factor_ldl(const UpperMatrix& upper, std::vector<int> order) {
  const int n = upper.n;
  std::vector<int> inverse(n);
  for (int k = 0; k < n; ++k) inverse[order[k]] = k;

  // Upper triangle of the reordered matrix by columns (column = the larger position).
  const int* Up = upper.column_start.data();
  const int* Ui = upper.rows.data();
  std::vector<int> Ap(n + 1, 0), Ai(upper.rows.size());
  std::vector<double> Ax(upper.rows.size());
  for (int c = 0; c < n; ++c) {
    // With order {2, 0, 1} the inverse is {1, 2, 0}, so entry (0, 2) moves to positions 1 and 0
    // and is filed in column 1, row 0. Counting one slot ahead lets the running sum below turn
    // counts into starts.
    for (int p = Up[c]; p < Up[c + 1]; ++p) ++Ap[std::max(inverse[Ui[p]], inverse[c]) + 1];
  }
  for (int k = 0; k < n; ++k) Ap[k + 1] += Ap[k];
  {
    std::vector<int> next(Ap.begin(), Ap.end() - 1);
    for (int c = 0; c < n; ++c) {
      for (int p = Up[c]; p < Up[c + 1]; ++p) {
        const int a = inverse[Ui[p]];
        const int b = inverse[c];
        const int at = next[std::max(a, b)]++;
        Ai[at] = std::min(a, b);
        Ax[at] = upper.values[p];
      }
    }
  }

  // Elimination tree and the entry count of each column of L.
  std::vector<int> parent(n), flag(n), count(n, 0);
  for (int k = 0; k < n; ++k) {
    parent[k] = -1;
    flag[k] = k;
    for (int p = Ap[k]; p < Ap[k + 1]; ++p) {
      // Each node on the path up the tree is a nonzero of row k, and the flag stops the walk where
      // an earlier path has been. With entries (0, 1) and (0, 2), step 2 visits 0 and then its
      // parent 1, which counts the fill entry (2, 1).
      for (int i = Ai[p]; i < k && flag[i] != k; i = parent[i]) {
        if (parent[i] == -1) parent[i] = k;
        ++count[i];
        flag[i] = k;
      }
    }
  }
  LdlFactor factor;
  factor.column_start.assign(n + 1, 0);
  std::int64_t total = 0;
  for (int k = 0; k < n; ++k) {
    total += count[k];
    // Checked in 64 bits before the narrowing, and before the factor's arrays are allocated.
    if (total > std::numeric_limits<int>::max()) refuse("the factor of this system would be too large to store");
    factor.column_start[k + 1] = static_cast<int>(total);
  }

  // Numeric factorisation: row k of L from the columns its pattern reaches.
  const std::vector<double> scale = pivot_scales(upper);
  factor.rows.resize(total);
  factor.values.resize(total);
  factor.diagonal.assign(n, 0);
  const int* Lp = factor.column_start.data();
  int* Li = factor.rows.data();
  double* Lx = factor.values.data();
  double* D = factor.diagonal.data();
  std::vector<double> Y(n, 0);
  std::vector<int> pattern(n);
  for (int k = 0; k < n; ++k) {
    Y[k] = 0;
    int top = n;
    // Overwrites the mark left by the symbolic pass. Each i below k was reset at its own step, so
    // no stale mark can equal k. The count restarts too, now as the number of entries already
    // written to column k.
    flag[k] = k;
    count[k] = 0;
    for (int p = Ap[k]; p < Ap[k + 1]; ++p) {
      int i = Ai[p];
      Y[i] += Ax[p];
      int length = 0;
      // The path is gathered at the front of pattern, then moved in the same order to the back,
      // ahead of earlier paths. Descendants thus come before their ancestors, which the
      // elimination below depends on.
      for (; flag[i] != k; i = parent[i]) {
        pattern[length++] = i;
        flag[i] = k;
      }
      while (length > 0) pattern[--top] = pattern[--length];
    }
    double d = Y[k];
    Y[k] = 0;
    for (; top < n; ++top) {
      const int i = pattern[top];
      const double yi = Y[i];
      // Y must be all zero again before the next row, which adds into it.
      Y[i] = 0;
      const int end = Lp[i] + count[i];
      for (int p = Lp[i]; p < end; ++p) Y[Li[p]] -= Lx[p] * yi;
      // D[i] was kept away from zero at step i, so this never divides by zero.
      const double l = yi / D[i];
      d -= l * yi;
      Li[end] = k;
      Lx[end] = l;
      ++count[i];
    }
    // An overflowing multiplier leaves the pivot infinite or not a number.
    if (!std::isfinite(d)) refuse_overflow("pivot of", order[k], d);
    // Of a scale near the smallest double the share would round to zero.
    const double floor = std::max(kPivotFloor * scale[order[k]], std::numeric_limits<double>::denorm_min());
    // For a scale of 2, a pivot that cancels to 0 becomes 2e-20, while a pivot of -3 stays -3.
    D[k] = std::abs(d) < floor ? floor : d;
  }
  // Moved only now, because the loop above still looks up nodes in order.
  factor.order = std::move(order);
  factor.work.assign(n, 0);
  return factor;
}

// Refusals of the right-hand side come before x is written; a solution that overflows is refused
// after x has been filled.
void solve_ldl(LdlFactor& factor, const double* rhs, std::size_t length, double* x) {
  const std::size_t n = factor.diagonal.size();
  if (length != n) {
    refuse("the right-hand side has " + std::to_string(length) + " values for " + std::to_string(n) + " unknowns");
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (!std::isfinite(rhs[k])) refuse("right-hand side value " + std::to_string(k) + " is not finite (" + text(rhs[k]) + ")");
  }
  const int* Lp = factor.column_start.data();
  const int* Li = factor.rows.data();
  const double* Lx = factor.values.data();
  double* w = factor.work.data();
  for (std::size_t k = 0; k < n; ++k) w[k] = rhs[factor.order[k]];
  // Forward solve with L's unit diagonal implied. Column j holds only rows after j, so w[j] is
  // final when it is read.
  for (std::size_t j = 0; j < n; ++j) {
    const double wj = w[j];
    for (int p = Lp[j]; p < Lp[j + 1]; ++p) w[Li[p]] -= Lx[p] * wj;
  }
  for (std::size_t j = 0; j < n; ++j) w[j] /= factor.diagonal[j];
  // Backward solve with Lᵀ: the columns of L serve as its rows. The test before the decrement lets
  // the unsigned j reach 0 without wrapping.
  for (std::size_t j = n; j-- > 0;) {
    double wj = w[j];
    for (int p = Lp[j]; p < Lp[j + 1]; ++p) wj -= Lx[p] * w[Li[p]];
    w[j] = wj;
  }
  for (std::size_t k = 0; k < n; ++k) x[factor.order[k]] = w[k];
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i])) refuse_overflow("solution at", static_cast<int>(i), x[i]);
  }
}

}  // namespace vandrel::fe
