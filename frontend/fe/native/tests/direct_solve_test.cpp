// The direct solver natively: solutions of small systems, the clamped pivot,
// agreement with Eigen's own LDLᵀ under each order, the refusals of bad
// input, and seeded bad systems that must each answer with a solution or a
// refusal while the next good system still solves.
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

struct System {
  int n = 0;
  std::vector<double> rows, columns, values;

  void add(int r, int c, double v) {
    rows.push_back(r);
    columns.push_back(c);
    values.push_back(v);
  }
  Entries entries() const { return {rows.data(), columns.data(), values.data(), rows.size()}; }
};

// Both halves of a symmetric matrix given as its upper entries.
System whole(int n, const std::vector<std::tuple<int, int, double>>& upper) {
  System system{n, {}, {}, {}};
  for (const auto& [r, c, v] : upper) {
    system.add(r, c, v);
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
  std::shuffle(label.begin(), label.end(), std::mt19937(seed));
  std::vector<std::tuple<int, int, double>> upper;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int i = label[y * side + x];
      upper.emplace_back(i, i, 4.01);
      if (x + 1 < side) upper.emplace_back(std::min(i, label[y * side + x + 1]), std::max(i, label[y * side + x + 1]), -1);
      if (y + 1 < side) upper.emplace_back(std::min(i, label[(y + 1) * side + x]), std::max(i, label[(y + 1) * side + x]), -1);
    }
  }
  return whole(n, upper);
}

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
  EXPECT_EQ(solve(whole(2, {{0, 0, 2}, {1, 1, 2}}), identity(2), {2, 4}), (std::vector<double>{1, 2}));
  // Node 3 belongs to no element: its pivot is clamped and its value is 0.
  const System chain = whole(4, {{0, 0, 2}, {0, 1, -1}, {1, 1, 2}, {1, 2, -1}, {2, 2, 2}});
  const auto x = solve(chain, identity(4), {1, 0, 1, 0});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], 1, 1e-14);
  EXPECT_EQ(x[3], 0);
  // A negative pivot that is tiny is clamped to +1e-20, not -1e-20.
  const auto tiny = solve(whole(1, {{0, 0, -1e-30}}), identity(1), {1e-20});
  EXPECT_DOUBLE_EQ(tiny[0], 1);
}

TEST(DirectSolve, OneFactorAnswersEveryRightHandSide) {
  const System chain = whole(3, {{0, 0, 4}, {0, 1, -1}, {1, 1, 4}, {1, 2, -1}, {2, 2, 4}});
  LdlFactor factor = factor_ldl(upper_of_symmetric(3, chain.entries()), identity(3));
  std::vector<double> x(3);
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
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> eigen(matrix);
  ASSERT_EQ(eigen.info(), Eigen::Success);
  const Eigen::VectorXd expected = eigen.solve(Eigen::Map<const Eigen::VectorXd>(rhs.data(), grid.n));

  const LdlFactor natural = factor_ldl(upper, identity(grid.n));
  const std::vector<int> amd = amd_order(upper);
  const LdlFactor ordered = factor_ldl(upper, amd);
  EXPECT_LT(ordered.values.size() * 3, natural.values.size());
  // Eigen's own LDLᵀ with the same order has the same factor.
  EXPECT_EQ(static_cast<long>(ordered.values.size()), eigen.matrixL().nestedExpression().nonZeros());

  for (const auto& order : {identity(grid.n), amd}) {
    const auto x = solve(grid, order, rhs);
    for (int i = 0; i < grid.n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-12) << "node " << i;
  }
}

TEST(DirectSolve, TheUpperTriangleAloneGivesTheSameFactorAsTheWholeMatrix) {
  const System grid = shuffled_grid(12, 3);
  System upper_only{grid.n, {}, {}, {}};
  for (std::size_t k = 0; k < grid.rows.size(); ++k) {
    if (grid.rows[k] <= grid.columns[k]) upper_only.add(grid.rows[k], grid.columns[k], grid.values[k]);
  }
  const UpperMatrix a = upper_of_symmetric(grid.n, grid.entries());
  const UpperMatrix b = upper_of_triangle(grid.n, upper_only.entries());
  EXPECT_EQ(a.column_start, b.column_start);
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.values, b.values);
}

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
    double n;
    System system;
    bool upper_only;
    const char* message;
  };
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal([&] {
                c.upper_only ? upper_of_triangle(c.n, c.system.entries()) : upper_of_symmetric(c.n, c.system.entries());
              }),
              c.message)
        << c.name;
  }

  const std::vector<double> duplicate{0, 0}, short_order{1}, out_of_range{0, 2};
  for (const auto* order : {&duplicate, &short_order, &out_of_range}) {
    EXPECT_EQ(refusal([&] { checked_order(order->data(), order->size(), 2); }),
              "Direct solver: the order must list each of the 2 nodes exactly once");
  }

  LdlFactor factor = factor_ldl(upper_of_symmetric(2, whole(2, {{0, 0, 2}, {1, 1, 2}}).entries()), identity(2));
  std::vector<double> x(3);
  const std::vector<double> long_rhs{1, 2, 3}, bad_rhs{1, nan};
  EXPECT_EQ(refusal([&] { solve_ldl(factor, long_rhs.data(), 3, x.data()); }),
            "Direct solver: the right-hand side has 3 values for 2 unknowns");
  EXPECT_EQ(refusal([&] { solve_ldl(factor, bad_rhs.data(), 2, x.data()); }),
            "Direct solver: right-hand side value 1 is not finite (nan)");
}

TEST(DirectSolveFuzz, EverySeededBadSystemAnswersAndTheNextGoodOneSolves) {
  std::mt19937 rng(20240611);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const double specials[] = {std::nan(""), INFINITY, -INFINITY, -1, 0.5, 1e300, -0.0, 1e-320};
  const System good = shuffled_grid(6, 1);
  std::vector<double> rhs(good.n, 1);
  const auto reference = solve(good, identity(good.n), rhs);

  int refused = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    System system = shuffled_grid(pick(1, 6), static_cast<std::uint32_t>(trial));
    double n = system.n;
    const int damage = pick(0, 6);
    const std::size_t at = system.rows.empty() ? 0 : static_cast<std::size_t>(pick(0, static_cast<int>(system.rows.size()) - 1));
    const double special = specials[pick(0, 7)];
    switch (damage) {
      case 0: system.rows[at] = special; break;
      case 1: system.columns[at] = system.n + pick(0, 3); break;
      case 2: system.values[at] = special; break;
      case 3: system.values[at] *= 1.5; break;  // one half of a pair changed
      case 4: n = pick(0, 1) ? special : system.n - 1; break;
      case 5: system.rows.clear(), system.columns.clear(), system.values.clear(); break;
      default: break;  // left as it is: must solve
    }
    try {
      const UpperMatrix upper = upper_of_symmetric(n, system.entries());
      LdlFactor factor = factor_ldl(upper, pick(0, 1) ? amd_order(upper) : identity(upper.n));
      std::vector<double> b(upper.n, special), x(upper.n);
      if (pick(0, 1)) b.assign(upper.n, 1.0);
      solve_ldl(factor, b.data(), b.size(), x.data());
    } catch (const SolverInputError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Direct solver: ", 0), 0u) << error.what();
      ++refused;
    }
    const auto again = solve(good, identity(good.n), rhs);
    ASSERT_EQ(again, reference) << "trial " << trial;
  }
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace vandrel::fe
