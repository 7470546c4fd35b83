// The direct solver natively: solutions of small systems, the clamped pivot,
// the same solution at every scale, agreement with Eigen's own LDLᵀ under
// each order, the refusals of bad input and of overflow, and seeded bad
// systems that must each answer with a finite solution or a refusal while the
// next good system still solves.
#include <gtest/gtest.h>

#include <Eigen/SparseCholesky>

#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "direct_solve.h"

namespace vandrel::fe {
namespace {

// Owns the arrays that Entries only points to. Nothing is checked here, so the tests can build
// broken systems, and n can disagree with the indices.
struct System {
  int n = 0;
  std::vector<double> rows, columns, values;

  void add(int r, int c, double v) {
    rows.push_back(r);
    columns.push_back(c);
    values.push_back(v);
  }
  // The pointers hold only while this system lives and gets no further entries.
  Entries entries() const { return {rows.data(), columns.data(), values.data(), rows.size()}; }
};

// Both halves of a symmetric matrix given as its upper entries.
System whole(int n, const std::vector<std::tuple<int, int, double>>& upper) {
  System system{n, {}, {}, {}};
  for (const auto& [r, c, v] : upper) {
    system.add(r, c, v);
    // A diagonal entry has no mirror; adding it twice would double it, since repeats are summed.
    if (r != c) system.add(c, r, v);
  }
  return system;
}

// The conduction-like 5-point Laplacian of a side × side grid with its nodes
// shuffled, plus a small diagonal shift so it is positive definite.
System shuffled_grid(int side, std::uint32_t seed) {
  const int n = side * side;
  std::vector<int> label(n);
  std::iota(label.begin(), label.end(), 0);
  // A fixed seed gives the same labels on each run with the same standard library.
  std::shuffle(label.begin(), label.end(), std::mt19937(seed));
  std::vector<std::tuple<int, int, double>> upper;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int i = label[y * side + x];
      // An inner node has four neighbours of -1, so its row sums to 0.01. Each row is strictly
      // diagonally dominant, which makes the matrix positive definite.
      upper.emplace_back(i, i, 4.01);
      // After the shuffle either neighbour may carry the larger label, so min and max put the
      // entry in the upper triangle. Only the right and lower neighbours are visited, which lists
      // each edge once.
      if (x + 1 < side) upper.emplace_back(std::min(i, label[y * side + x + 1]), std::max(i, label[y * side + x + 1]), -1);
      if (y + 1 < side) upper.emplace_back(std::min(i, label[(y + 1) * side + x]), std::max(i, label[(y + 1) * side + x]), -1);
    }
  }
  return whole(n, upper);
}

// Factorises afresh on each call, so nothing carries over between calls. The order goes to
// factor_ldl unchecked and must be a permutation.
std::vector<double> solve(const System& system, std::vector<int> order, std::vector<double> rhs) {
  LdlFactor factor = factor_ldl(upper_of_symmetric(system.n, system.entries()), std::move(order));
  std::vector<double> x(rhs.size());
  solve_ldl(factor, rhs.data(), rhs.size(), x.data());
  return x;
}

std::vector<int> identity(int n) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

TEST(DirectSolve, SolvesSmallSystemsAndClampsTheEmptyRowsPivot) {
  // Exact comparison is fine here: 2 / 2 and 4 / 2 have no rounding.
  EXPECT_EQ(solve(whole(2, {{0, 0, 2}, {1, 1, 2}}), identity(2), {2, 4}), (std::vector<double>{1, 2}));
  // Node 3 belongs to no element: its pivot is clamped and its value is 0.
  const System chain = whole(4, {{0, 0, 2}, {0, 1, -1}, {1, 1, 2}, {1, 2, -1}, {2, 2, 2}});
  // The first three rows give 2 - 1 = 1, -1 + 2 - 1 = 0 and 1 for a solution of ones. Row 3 has no
  // entries, so its scale is 1, its pivot 1e-20, and 0 / 1e-20 is 0.
  const auto x = solve(chain, identity(4), {1, 0, 1, 0});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], 1, 1e-14);
  EXPECT_EQ(x[3], 0);
  // A singular pair: the second pivot cancels to 0 and becomes 1e-20 of its own diagonal.
  const auto pair = solve(whole(2, {{0, 0, 1e-30}, {0, 1, 1e-30}, {1, 1, 1e-30}}), identity(2), {0, 1e-50});
  // The multiplier is 1, so the second pivot is 1e-30 - 1e-30 = 0 and is raised to 1e-50. Then
  // x[1] = 1e-50 / 1e-50 = 1, and the backward step gives x[0] = 0 - 1.
  EXPECT_DOUBLE_EQ(pair[0], -1);
  EXPECT_DOUBLE_EQ(pair[1], 1);
  // Without a diagonal the column's largest entry sets the floor, and a tiny
  // negative pivot (-1e-50) becomes +1e-45, not -1e-45.
  const auto tiny = solve(whole(2, {{0, 0, 1}, {0, 1, 1e-25}}), identity(2), {0, 1e-45});
  // The multiplier is 1e-25 and x[1] = 1e-45 / 1e-45 = 1, so the backward step leaves x[0] =
  // -1e-25.
  EXPECT_DOUBLE_EQ(tiny[0], -1e-25);
  EXPECT_DOUBLE_EQ(tiny[1], 1);
}

// A conduction-like system has the same solution at any scale, and a row
// scaling D A D leaves each pivot in the same proportion to its own diagonal.
TEST(DirectSolve, SolvesAPositiveDefiniteSystemAtEveryScale) {
  const System grid = shuffled_grid(15, 5);
  std::vector<double> expected(grid.n);
  // Values between 0 and 2 that differ from node to node, so that a mixed-up permutation would
  // show.
  for (int i = 0; i < grid.n; ++i) expected[i] = 1 + std::sin(i);
  std::vector<double> row_scale(grid.n, 1);
  std::mt19937 rng(11);
  // Whole powers of ten from 1e-12 to 1e12; an entry of D A D is multiplied by two of them.
  for (double& d : row_scale) d = std::pow(10.0, std::uniform_int_distribution<int>(-12, 12)(rng));
  const auto scaled = [&](double scale, bool by_rows) {
    System system = grid;
    for (std::size_t k = 0; k < system.values.size(); ++k) {
      // Both mirrored entries get the same product of two factors, so the halves stay equal and
      // pass the symmetry check.
      const double d = by_rows ? row_scale[static_cast<int>(system.rows[k])] * row_scale[static_cast<int>(system.columns[k])] : 1;
      system.values[k] *= scale * d;
    }
    return system;
  };
  struct Case {
    std::string name;
    System system;
    std::vector<double> x;
  };
  // D A D y = D A x for y = D⁻¹ x.
  std::vector<double> row_scaled_x(grid.n);
  for (int i = 0; i < grid.n; ++i) row_scaled_x[i] = expected[i] / row_scale[i];
  std::vector<Case> cases;
  for (double scale : {1e-30, 1e-22, 1e-21, 1e-18, 1.0, 1e100, 1e250}) {
    cases.push_back({"scaled by " + testing::PrintToString(scale), scaled(scale, false), expected});
  }
  cases.push_back({"rows scaled from 1e-12 to 1e12", scaled(1, true), row_scaled_x});
  cases.push_back({"diag(1e-21, 1e-21)", whole(2, {{0, 0, 1e-21}, {1, 1, 1e-21}}), {1, 2}});
  for (const auto& c : cases) {
    // rhs = A x, summed entry by entry.
    std::vector<double> rhs(c.system.n, 0);
    // The right-hand side is built from the chosen solution, so the expected answer needs no
    // second solver. Entries of both halves are present, so one pass gives the full product.
    for (std::size_t k = 0; k < c.system.values.size(); ++k) {
      rhs[static_cast<int>(c.system.rows[k])] += c.system.values[k] * c.x[static_cast<int>(c.system.columns[k])];
    }
    const UpperMatrix upper = upper_of_symmetric(c.system.n, c.system.entries());
    const auto x = solve(c.system, amd_order(upper), rhs);
    double worst = 0, largest = 0;
    for (int i = 0; i < c.system.n; ++i) {
      worst = std::max(worst, std::abs(x[i] - c.x[i]));
      largest = std::max(largest, std::abs(c.x[i]));
    }
    // The bound follows the largest component of the solution, because the row-scaled case has
    // components of very different sizes.
    EXPECT_LT(worst, 1e-9 * largest) << c.name;
  }

  // A pure-Neumann system (no shift) is singular; at every scale it still gets a finite answer.
  for (double scale : {1e-30, 1.0, 1e250}) {
    System neumann = scaled(scale, false);
    // Each diagonal becomes minus its row's off-diagonal sum: zero row sums, as with no boundary condition.
    std::vector<double> degree(grid.n, 0);
    for (std::size_t k = 0; k < neumann.values.size(); ++k) {
      // A corner node with two neighbours of -scale ends up with a diagonal of 2 * scale.
      if (neumann.rows[k] != neumann.columns[k]) degree[static_cast<int>(neumann.rows[k])] -= neumann.values[k];
    }
    for (std::size_t k = 0; k < neumann.values.size(); ++k) {
      if (neumann.rows[k] == neumann.columns[k]) neumann.values[k] = degree[static_cast<int>(neumann.rows[k])];
    }
    std::vector<double> rhs(grid.n, 0);
    // The two loads cancel, so the singular system does have solutions.
    rhs[0] = scale;
    rhs[1] = -scale;
    const auto x = solve(neumann, identity(grid.n), rhs);
    // Only finiteness is checked, because a solution is fixed only up to an added constant.
    for (int i = 0; i < grid.n; ++i) ASSERT_TRUE(std::isfinite(x[i])) << "scale " << scale << ", node " << i;
  }
}

TEST(DirectSolve, OneFactorAnswersEveryRightHandSide) {
  const System chain = whole(3, {{0, 0, 4}, {0, 1, -1}, {1, 1, 4}, {1, 2, -1}, {2, 2, 4}});
  LdlFactor factor = factor_ldl(upper_of_symmetric(3, chain.entries()), identity(3));
  std::vector<double> x(3);
  // The matrix times {1, 1, 1} is {3, 2, 3}, and times {1, 0, 1} is {4, -2, 4}. The second solve
  // would go wrong if the first left anything behind in the shared work vector.
  const std::vector<double> first{3, 2, 3}, second{4, -2, 4};
  solve_ldl(factor, first.data(), 3, x.data());
  for (double v : x) EXPECT_NEAR(v, 1, 1e-14);
  solve_ldl(factor, second.data(), 3, x.data());
  EXPECT_NEAR(x[0], 1, 1e-14);
  EXPECT_NEAR(x[1], 0, 1e-14);
  EXPECT_NEAR(x[2], 1, 1e-14);
}

TEST(DirectSolve, MinimumDegreeCutsTheFillAndAgreesWithEigenUnderEveryOrder) {
  const System grid = shuffled_grid(40, 7);
  const UpperMatrix upper = upper_of_symmetric(grid.n, grid.entries());
  std::vector<double> rhs(grid.n);
  for (int i = 0; i < grid.n; ++i) rhs[i] = std::sin(i);

  std::vector<Eigen::Triplet<double>> triplets;
  for (std::size_t k = 0; k < grid.rows.size(); ++k) triplets.emplace_back(grid.rows[k], grid.columns[k], grid.values[k]);
  Eigen::SparseMatrix<double> matrix(grid.n, grid.n);
  matrix.setFromTriplets(triplets.begin(), triplets.end());
  // Eigen's default reads the lower half and picks its own minimum-degree order, which makes its
  // entry count comparable with the one from amd_order.
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> eigen(matrix);
  ASSERT_EQ(eigen.info(), Eigen::Success);
  const Eigen::VectorXd expected = eigen.solve(Eigen::Map<const Eigen::VectorXd>(rhs.data(), grid.n));

  const LdlFactor natural = factor_ldl(upper, identity(grid.n));
  const std::vector<int> amd = amd_order(upper);
  const LdlFactor ordered = factor_ldl(upper, amd);
  // The shuffled labels make the identity a poor order; minimum degree must store less than a
  // third as many entries.
  EXPECT_LT(ordered.values.size() * 3, natural.values.size());
  // Eigen's own LDLᵀ with the same order has the same factor.
  EXPECT_EQ(static_cast<long>(ordered.values.size()), eigen.matrixL().nestedExpression().nonZeros());

  // Elimination order changes the factor but not the solution, so both orders must match Eigen's
  // answer.
  for (const auto& order : {identity(grid.n), amd}) {
    const auto x = solve(grid, order, rhs);
    for (int i = 0; i < grid.n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-12) << "node " << i;
  }
}

TEST(DirectSolve, TheUpperTriangleAloneGivesTheSameFactorAsTheWholeMatrix) {
  const System grid = shuffled_grid(12, 3);
  System upper_only{grid.n, {}, {}, {}};
  for (std::size_t k = 0; k < grid.rows.size(); ++k) {
    // Keeps the surviving entries in their original sequence.
    if (grid.rows[k] <= grid.columns[k]) upper_only.add(grid.rows[k], grid.columns[k], grid.values[k]);
  }
  const UpperMatrix a = upper_of_symmetric(grid.n, grid.entries());
  const UpperMatrix b = upper_of_triangle(grid.n, upper_only.entries());
  EXPECT_EQ(a.column_start, b.column_start);
  EXPECT_EQ(a.rows, b.rows);
  // Exact equality holds because the lower half is only compared with the upper one and never
  // blended into the stored values.
  EXPECT_EQ(a.values, b.values);
}

// Returns the message so that it can be compared as text. If nothing is thrown, the marker matches
// no expected message; an exception of another type passes through and fails the test.
std::string refusal(const std::function<void()>& run) {
  try {
    run();
  } catch (const SolverInputError& error) {
    return error.what();
  }
  return "(no refusal)";
}

TEST(DirectSolve, RefusesBadInputWithItsOwnMessage) {
  const double nan = std::nan("");
  const double inf = INFINITY;
  struct Case {
    const char* name;
    // The size handed to the solver, kept apart from system.n so that a case can contradict its
    // own entries.
    double n;
    System system;
    bool upper_only;
    const char* message;
  };
  // Entry numbers in the messages count the list after mirroring: an off-diagonal entry takes two
  // places, the upper one first. The first entry that fails is the one reported.
  const std::vector<Case> cases = {
      {"size 0", 0, whole(1, {{0, 0, 1}}), false, "Direct solver: the system size must be a whole number from 1, got 0"},
      {"fractional size", 2.5, whole(1, {{0, 0, 1}}), false,
       "Direct solver: the system size must be a whole number from 1, got 2.5"},
      {"no entries", 3, System{}, false, "Direct solver: the system has no matrix entries"},
      {"index past the size (not square)", 2, whole(3, {{0, 0, 1}, {0, 2, 1}}), false,
       "Direct solver: entry 1 at (0, 2) lies outside the 2 × 2 matrix"},
      {"negative index", 2, System{2, {-1}, {0}, {1}}, false,
       "Direct solver: entry 0 at (-1, 0) lies outside the 2 × 2 matrix"},
      {"fractional index", 2, System{2, {0.5}, {0}, {1}}, false,
       "Direct solver: entry 0 at (0.5, 0) lies outside the 2 × 2 matrix"},
      {"not-a-number index", 2, System{2, {nan}, {0}, {1}}, false,
       "Direct solver: entry 0 at (nan, 0) lies outside the 2 × 2 matrix"},
      {"not-a-number value", 2, whole(2, {{0, 0, 1}, {1, 1, nan}}), false,
       "Direct solver: entry 1 at (1, 1) is not finite (nan)"},
      {"infinite value", 2, whole(2, {{0, 0, inf}}), false, "Direct solver: entry 0 at (0, 0) is not finite (inf)"},
      {"halves that differ", 2, System{2, {0, 1, 0, 1}, {0, 1, 1, 0}, {2, 2, -1, -1.5}}, false,
       "Direct solver: the matrix is not symmetric: (0, 1) holds -1 but (1, 0) holds -1.5"},
      {"a half missing", 2, System{2, {0, 1, 0}, {0, 1, 1}, {2, 2, -1}}, false,
       "Direct solver: the matrix is not symmetric: (0, 1) holds -1 but (1, 0) holds 0"},
      {"lower entry in a triangle", 2, System{2, {0, 1}, {0, 0}, {2, -1}}, true,
       "Direct solver: entry 1 at (1, 0) lies below the diagonal; give the upper triangle only"},
      {"repeated entries that sum past the largest double", 2, System{2, {0, 0, 0, 1}, {0, 1, 1, 1}, {1, 1e308, 1e308, 1}},
       true, "Direct solver: the entries at (0, 1) sum to a value that is not finite (inf)"},
      {"a lower half that sums past the largest double", 2,
       System{2, {0, 0, 1, 1, 1}, {0, 1, 0, 0, 1}, {1, 1.5e308, 1e308, 1e308, 1}}, false,
       "Direct solver: the entries at (1, 0) sum to a value that is not finite (inf)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal([&] {
                // Only the throw matters, so the returned matrix is dropped.
                c.upper_only ? upper_of_triangle(c.n, c.system.entries()) : upper_of_symmetric(c.n, c.system.entries());
              }),
              c.message)
        << c.name;
  }

  // A repeated node, a list that is too short, and an index equal to n, the first one out of
  // range.
  const std::vector<double> duplicate{0, 0}, short_order{1}, out_of_range{0, 2};
  for (const auto* order : {&duplicate, &short_order, &out_of_range}) {
    EXPECT_EQ(refusal([&] { checked_order(order->data(), order->size(), 2); }),
              "Direct solver: the order must list each of the 2 nodes exactly once");
  }

  // The temporary system lives until the end of this full expression, long enough for its entries
  // to be read.
  LdlFactor factor = factor_ldl(upper_of_symmetric(2, whole(2, {{0, 0, 2}, {1, 1, 2}}).entries()), identity(2));
  std::vector<double> x(3);
  const std::vector<double> long_rhs{1, 2, 3}, bad_rhs{1, nan};
  EXPECT_EQ(refusal([&] { solve_ldl(factor, long_rhs.data(), 3, x.data()); }),
            "Direct solver: the right-hand side has 3 values for 2 unknowns");
  EXPECT_EQ(refusal([&] { solve_ldl(factor, bad_rhs.data(), 2, x.data()); }),
            "Direct solver: right-hand side value 1 is not finite (nan)");

  // Finite input whose factor or solution overflows.
  for (const double corner : {1e-300, 0.0}) {
    // With 1e-300 the multiplier 1e300 / 1e-300 is already infinite. With 0 the first pivot is
    // raised to 1e-20 * 1e300 = 1e280, the multiplier is 1e20, and 1e20 * 1e300 overflows. Both
    // leave -inf as the second pivot.
    const System steep = whole(2, {{0, 0, corner}, {0, 1, 1e300}, {1, 1, 1}});
    EXPECT_EQ(refusal([&] { factor_ldl(upper_of_symmetric(2, steep.entries()), identity(2)); }),
              "Direct solver: the pivot of node 1 is not finite (-inf); the system's values are too far apart in size")
        << corner;
  }
  LdlFactor small = factor_ldl(upper_of_symmetric(1, whole(1, {{0, 0, 1e-10}}).entries()), identity(1));
  const std::vector<double> huge_rhs{1e308};
  // The pivot 1e-10 is fine by itself, but 1e308 / 1e-10 exceeds the largest double, so the
  // refusal comes from the check on the solution.
  EXPECT_EQ(refusal([&] { solve_ldl(small, huge_rhs.data(), 1, x.data()); }),
            "Direct solver: the solution at node 0 is not finite (inf); the system's values are too far apart in size");
}

TEST(DirectSolveFuzz, EverySeededBadSystemAnswersAndTheNextGoodOneSolves) {
  std::mt19937 rng(20240611);
  // Both ends are included, so the upper bounds used with the arrays below are their last indices.
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Used as an index, a value, a size or a right-hand side. As an index only -0.0 is accepted, as
  // 0; even 1e-320 is refused because it is not whole.
  const double specials[] = {std::nan(""), INFINITY, -INFINITY, -1, 0.5, 1e300, -0.0, 1e-320};
  const double scales[] = {1e-300, 1e-30, 1e-22, 1e250, 1e300};
  const System good = shuffled_grid(6, 1);
  std::vector<double> rhs(good.n, 1);
  // Solved before any damaged system, as the answer to compare with after each trial.
  const auto reference = solve(good, identity(good.n), rhs);

  int refused = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    // Sides from 1 to 6 give 1 to 36 nodes, and the trial number as seed gives each trial its own
    // labelling.
    const System original = shuffled_grid(pick(1, 6), static_cast<std::uint32_t>(trial));
    System system = original;
    double n = system.n;
    const int damage = pick(0, 9);
    const std::size_t at = system.rows.empty() ? 0 : static_cast<std::size_t>(pick(0, static_cast<int>(system.rows.size()) - 1));
    const double special = specials[pick(0, 7)];
    std::vector<double> b(system.n, pick(0, 1) ? 1.0 : special);
    // Stays 0 unless the scaling case sets it, and so also tells the later check whether to
    // compare with the unscaled solution.
    double scale = 0;
    switch (damage) {
      case 0: system.rows[at] = special; break;
      // Columns n to n + 3 are all outside the matrix, the first of them by just one.
      case 1: system.columns[at] = system.n + pick(0, 3); break;
      case 2: system.values[at] = special; break;
      // If the entry lies on the diagonal it has no partner, and the system stays symmetric and
      // solvable.
      case 3: system.values[at] *= 1.5; break;  // one half of a pair changed
      // Either way the size is refused or too small: each node has a diagonal entry, so with n - 1
      // the last node lies outside.
      case 4: n = pick(0, 1) ? special : system.n - 1; break;
      case 5: system.rows.clear(), system.columns.clear(), system.values.clear(); break;
      case 6:  // a position given twice over with values that overflow when summed
        for (int twice = 0; twice < 2; ++twice) system.add(system.rows[at], system.columns[at], 1e308);
        break;
      case 7:  // a vanishing diagonal under a right-hand side near the largest double
        for (std::size_t k = 0; k < system.rows.size(); ++k) {
          if (system.rows[k] == system.columns[k] && system.rows[k] == system.rows[at]) system.values[k] = pick(0, 1) ? 1e-300 : 0;
        }
        b.assign(system.n, 1e308);
        break;
      case 8:  // the whole system at another scale: must solve as it does unscaled
        scale = scales[pick(0, 4)];
        for (double& v : system.values) v *= scale;
        // Matrix and right-hand side share the factor, so it cancels and the solution equals that
        // of the original with a right-hand side of ones.
        b.assign(system.n, scale);
        break;
      default: break;  // left as it is: must solve
    }
    try {
      const UpperMatrix upper = upper_of_symmetric(n, system.entries());
      // The order is kept in a variable because the unscaled comparison below reuses it.
      const std::vector<int> order = pick(0, 1) ? amd_order(upper) : identity(upper.n);
      LdlFactor factor = factor_ldl(upper, order);
      b.resize(upper.n, 1.0);
      std::vector<double> x(upper.n);
      solve_ldl(factor, b.data(), b.size(), x.data());
      for (double v : x) ASSERT_TRUE(std::isfinite(v)) << "trial " << trial << " answered " << v;
      if (scale != 0) {
        const auto unscaled = solve(original, order, std::vector<double>(original.n, 1.0));
        for (int i = 0; i < original.n; ++i) ASSERT_NEAR(x[i], unscaled[i], 1e-9 * std::abs(unscaled[i])) << "trial " << trial;
      }
    } catch (const SolverInputError& error) {
      // Searching backwards from position 0 can match only at the start, so this tests the prefix.
      EXPECT_EQ(std::string(error.what()).rfind("Direct solver: ", 0), 0u) << error.what();
      EXPECT_NE(damage, 8) << "trial " << trial << ": " << error.what();
      ++refused;
    }
    const auto again = solve(good, identity(good.n), rhs);
    // Exact equality is right: the same steps on the same input give the same bits, so a
    // difference would mean that an earlier trial left something behind.
    ASSERT_EQ(again, reference) << "trial " << trial;
  }
  // More than half of the 2000 trials must end in a refusal, which shows that the damage does
  // reach the checks.
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace vandrel::fe
