/*
 * Checks the mesher on fixed inputs whose outcome is known. mesh_cases lists regions, limits and
 * expected areas; mesh_and_check runs one case and passes the result to check_mesh, which verifies
 * leading nodes, orientation, limits, covered area and outline edges. The tests around them look
 * at single outcomes, degenerate input, exact error texts, repeatability across calls and the
 * merge key. Cases are picked by name in one test and by position in another, so renaming or
 * inserting a case changes what those tests run.
 */
#include "mesh_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>

namespace vandrel::mesh {
namespace {

// Exact equality with no tolerance, including the order of nodes and triangles. The sizes are
// compared first, so one index is valid for both results.
bool same(const TriangulateResult& a, const TriangulateResult& b) {
  if (a.nodes.size() != b.nodes.size() || a.triangles.size() != b.triangles.size()) return false;
  if (a.budget_exhausted != b.budget_exhausted) return false;
  for (std::size_t i = 0; i < a.nodes.size(); ++i) {
    if (a.nodes[i].x != b.nodes[i].x || a.nodes[i].y != b.nodes[i].y) return false;
  }
  for (std::size_t i = 0; i < a.triangles.size(); ++i) {
    const auto &s = a.triangles[i], &t = b.triangles[i];
    if (s.n0 != t.n0 || s.n1 != t.n1 || s.n2 != t.n2 || s.region_index != t.region_index) return false;
  }
  return true;
}

// mesh_cases fills the fields by position, so their order matters, and a new field belongs at the
// end with a default.
struct MeshCase {
  std::string name;
  Regions regions;
  double max_area;
  double min_angle;
  std::uint32_t budget;
  // Area each region's triangles must cover (later regions win where outlines nest).
  std::vector<double> region_areas;
  // False where an input angle is sharper than the limit: no refinement can remove it.
  bool angle_reachable = true;
};

// The properties every mesh must have.
void check_mesh(const MeshCase& c, const TriangulateResult& result) {
  SCOPED_TRACE(c.name);

  const auto leading = expected_leading_nodes(c.regions);
  EXPECT_LE(result.nodes.size(), leading.size() + c.budget);
  EXPECT_GE(result.nodes.size(), leading.size());
  // The size checks above do not stop the function, so the loop is bounded by both lengths.
  for (std::size_t i = 0; i < leading.size() && i < result.nodes.size(); ++i) {
    EXPECT_EQ(result.nodes[i].x, leading[i].x) << "node " << i;
    EXPECT_EQ(result.nodes[i].y, leading[i].y) << "node " << i;
  }

  std::vector<double> covered(c.regions.size(), 0);
  std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (const auto& t : result.triangles) {
    // ASSERT rather than EXPECT here and on the next line, because the values are used as indices
    // right after.
    ASSERT_LT(t.region_index, c.regions.size());
    ASSERT_LT(std::max({t.n0, t.n1, t.n2}), result.nodes.size());
    const Point &a = result.nodes[t.n0], &b = result.nodes[t.n1], &p = result.nodes[t.n2];
    const double area = signed_area(a, b, p);
    EXPECT_GT(area, 0) << "corners must be counter-clockwise";
    covered[t.region_index] += area;
    // The smaller index goes first, so an edge shared by two triangles is stored once. Stored in
    // both directions, it would count twice in the outline sums below.
    for (auto [u, v] : {std::pair{t.n0, t.n1}, {t.n1, t.n2}, {t.n2, t.n0}}) edges.insert(std::minmax(u, v));
    // A refinement cut short by the budget makes no promise about area and angle; orientation and
    // coverage must hold regardless.
    if (!result.budget_exhausted) {
      if (c.max_area > 0) {
        EXPECT_LE(area, c.max_area * (1 + 1e-12));
      }
      if (c.angle_reachable) {
        EXPECT_GE(min_angle_deg(a, b, p), c.min_angle - 1e-9);
      }
    }
  }
  for (std::size_t r = 0; r < c.regions.size(); ++r) {
    // The tolerance is relative above an area of 1 and absolute below it, so a region expected to
    // cover 0 still gets 1e-9 of room.
    EXPECT_NEAR(covered[r], c.region_areas[r], 1e-9 * std::max(1.0, c.region_areas[r])) << "region " << r;
  }

  // Every outline edge is the union of mesh edges lying on it, up to the
  // merge resolution by which input vertices may have been joined.
  for (const auto& ring : c.regions) {
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const Point &s = ring[j], &e = ring[i];
      const double length = std::hypot(e.x - s.x, e.y - s.y);
      // An edge of length 10 gets 1e-8 + 2e-8 = 3e-8, so the fixed part dominates for short edges.
      const double tolerance = 1e-9 * length + 2e-8;
      // Dot and cross product with the edge, each divided by its length, give the distance along
      // the edge and the distance off its line. The edge needs a length above 0, so the rings in
      // mesh_cases must not repeat a vertex in succession.
      auto on_edge = [&](const Point& p) {
        const double along = ((p.x - s.x) * (e.x - s.x) + (p.y - s.y) * (e.y - s.y)) / length;
        const double off = ((e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x)) / length;
        return std::abs(off) < tolerance && along > -tolerance && along < length + tolerance;
      };
      double sum = 0;
      for (auto [u, v] : edges) {
        // Mesh edges are straight, so one with both ends on the outline edge lies on it entirely.
        if (on_edge(result.nodes[u]) && on_edge(result.nodes[v])) {
          sum += std::hypot(result.nodes[u].x - result.nodes[v].x, result.nodes[u].y - result.nodes[v].y);
        }
      }
      // A sum that is too small means a gap in the outline; one that is too large means mesh edges
      // overlap on it.
      EXPECT_NEAR(sum, length, tolerance) << "outline edge from (" << s.x << ", " << s.y << ")";
    }
  }
}

// Returns the result even when checks failed, since an ASSERT in check_mesh leaves only
// check_mesh.
TriangulateResult mesh_and_check(const MeshCase& c) {
  TriangulateResult result = triangulate(c.regions, c.max_area, c.min_angle, c.budget);
  check_mesh(c, result);
  return result;
}

// The inner square has area 9, so the outer one covers 91 when the inner is listed last, and the
// full 100 when the inner is listed first.
const Ring kOuter = rect(0, 0, 10, 10);
const Ring kInner = rect(3, 3, 6, 6);
const Ring kL = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
// A sliver whose 5-degree tip no refinement can widen.
const Ring kSliver = {{0, 0}, {10, 0}, {10, 10 * std::tan(5 * std::numbers::pi / 180)}};

// Append new cases at the end: SameInputSameOutputAndRecoversAfterFailure takes entries 6 and 7,
// the T-junction and the L, by position.
std::vector<MeshCase> mesh_cases() {
  return {
      {"square", {rect(0, 0, 4, 4)}, 0.5, 20, 100000, {16}},
      {"no area limit, no angle limit", {rect(0, 0, 4, 1)}, 0, 0, 100000, {4}},
      {"inner square listed first loses to the outer", {kInner, kOuter}, 2, 20, 100000, {0, 100}},
      {"inner square listed last keeps its triangles", {kOuter, kInner}, 2, 20, 100000, {91, 9}},
      {"rectangles sharing a full edge", {rect(0, 0, 4, 2), rect(4, 0, 8, 2)}, 0.3, 25, 100000, {8, 8}},
      {"rectangles touching at a corner", {rect(0, 0, 2, 2), rect(2, 2, 4, 4)}, 0.3, 20, 100000, {4, 4}},
      {"T-junction and partly shared edge", {rect(0, 0, 10, 2), rect(3, 2, 6, 5)}, 0.8, 20, 100000, {20, 9}},
      {"L-shaped region", {kL}, 0.5, 20, 100000, {36}},
      {"sliver with a sharp input angle", {kSliver}, 0.5, 20, 100000, {ring_area(kSliver)}, false},
      {"budget runs out", {rect(0, 0, 10, 10)}, 0.001, 20, 25, {100}},
      {"unreachable angle limit", {rect(0, 0, 3, 1)}, 0, 44, 3000, {3}},
      {"vertices closer than the merge resolution",
       {rect(0, 0, 1, 1), {{-1e-9, 0}, {0, -1}, {1, -1}, {1, 0}}},
       0.1,
       20,
       100000,
       {1, 1}},
  };
}

TEST(MesherTriangulate, MeshesKeepTheirInvariants) {
  for (const auto& c : mesh_cases()) mesh_and_check(c);
}

TEST(MesherTriangulate, CaseSpecificOutcomes) {
  const auto cases = mesh_cases();
  // The name must match a case exactly, because the iterator is dereferenced without a test for
  // the end.
  auto find = [&](const std::string& name) {
    return *std::find_if(cases.begin(), cases.end(), [&](const MeshCase& c) { return c.name == name; });
  };

  const auto shared = mesh_and_check(find("rectangles sharing a full edge"));
  // Eight corners, of which (4,0) and (4,2) occur in both rectangles, leave 6 nodes.
  EXPECT_EQ(expected_leading_nodes(find("rectangles sharing a full edge").regions).size(), 6u);
  EXPECT_EQ(shared.nodes[1].x, 4);  // (4,0) opened node 1; the second rectangle reuses it
  EXPECT_FALSE(shared.budget_exhausted);

  const auto budget = mesh_and_check(find("budget runs out"));
  EXPECT_TRUE(budget.budget_exhausted);
  // Four corners plus the whole budget of 25. Area 100 at 0.001 per triangle would take at least
  // 100,000 triangles.
  EXPECT_EQ(budget.nodes.size(), 4u + 25u);

  const auto unreachable = mesh_and_check(find("unreachable angle limit"));
  EXPECT_TRUE(unreachable.budget_exhausted);

  // The refinement also fills the notch outside the L; those nodes stay in no triangle.
  const auto l = mesh_and_check(find("L-shaped region"));
  std::vector<bool> used(l.nodes.size(), false);
  for (const auto& t : l.triangles) used[t.n0] = used[t.n1] = used[t.n2] = true;
  // The margin of 1e-9 leaves out nodes on the notch's two sides, which belong to the L's outline
  // and are used by its triangles.
  const auto in_notch = std::count_if(l.nodes.begin(), l.nodes.end(), [&](const Point& p) {
    return p.x > 2 + 1e-9 && p.y > 2 + 1e-9;
  });
  const auto unused = std::count(used.begin(), used.end(), false);
  EXPECT_GT(in_notch, 0);
  EXPECT_EQ(unused, in_notch);

  // (-1e-9, 0) joins the node that (0, 0) opened: one node fewer than input vertices.
  const auto merged = mesh_and_check(find("vertices closer than the merge resolution"));
  // Region 0 opens nodes 0 to 3. The key of -1e-9 is round(-0.1) = 0, so that vertex reuses node
  // 0, whose position stays the one seen first, and (0, -1) opens node 4.
  EXPECT_EQ(merged.nodes[0].x, 0);
  EXPECT_EQ(merged.nodes[4].x, 0);
  EXPECT_EQ(merged.nodes[4].y, -1);
}

TEST(MesherTriangulate, EmptyAndDegenerateInputs) {
  const auto empty = triangulate({}, 1, 20, 100000);
  EXPECT_TRUE(empty.nodes.empty());
  EXPECT_TRUE(empty.triangles.empty());

  // Three vertices satisfy the minimum count, so a ring without area is no error: its nodes come
  // back, but no triangles.
  const auto collinear = triangulate({{{0, 0}, {1, 1}, {2, 2}}}, 0.1, 20, 100000);
  EXPECT_EQ(collinear.nodes.size(), 3u);
  EXPECT_TRUE(collinear.triangles.empty());

  // The repeated (1, 0) merges into one node, leaving a single triangle that needs no added
  // vertex, so a budget of 0 is enough.
  const auto repeated = triangulate({{{0, 0}, {1, 0}, {1, 0}, {0, 1}}}, 0, 0, 0);
  EXPECT_EQ(repeated.nodes.size(), 3u);
  EXPECT_EQ(repeated.triangles.size(), 1u);
}

TEST(MesherTriangulate, FailuresNameTheRegionAndReason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Ring ok = rect(0, 0, 1, 1);
  // In the first row regions 2 and 3 are both too short, and the lower index is the one reported.
  // An infinite coordinate counts as TooLarge whatever its sign. The row with (0,1) before (1,1)
  // crosses itself at (0.5, 0.5), and the overlapping squares blame the later region.
  const struct {
    Regions regions;
    std::string message;
  } cases[] = {
      {{ok, rect(2, 0, 3, 1), {{5, 5}, {6, 6}}, {{7, 7}}}, "Region 2 has fewer than 3 vertices"},
      {{ok, {{0, 0}, {nan, 0}, {1, 1}}}, "Region 1: constraint edges failed: NAN"},
      {{ok, {{0, 0}, {1e11, 0}, {1, 1}}}, "Region 1: constraint edges failed: TooLarge"},
      {{{{0, 0}, {1, -inf}, {1, 1}}}, "Region 0: constraint edges failed: TooLarge"},
      {{ok, {{0, 0}, {1, 1e-200}, {1, 1}}}, "Region 1: constraint edges failed: TooSmall"},
      {{ok, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
       "Region 1: outline edges cross another outline edge at a point that is not a vertex of both"},
      {{rect(0, 0, 2, 2), rect(1, 1, 3, 3)},
       "Region 1: outline edges cross another outline edge at a point that is not a vertex of both"},
      // Two input vertices 1.5e-8 apart: too close to refine between, too far to merge.
      {{rect(0, 0, 1, 1), {{-1.5e-8, 0}, {0, -1}, {1, -1}, {1, 0}}},
       "Mesh refinement failed: a vertex could not be placed within floating-point precision"},
  };
  for (const auto& c : cases) {
    try {
      triangulate(c.regions, 0.1, 20, 100000);
      // Reached only if the call did not throw.
      ADD_FAILURE() << "expected: " << c.message;
    } catch (const TriangulateError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // Values at the edge of the accepted range still mesh.
  EXPECT_NO_THROW(triangulate({{{0, 0}, {1e10, 0}, {0, 1e-100}}}, 0, 0, 0));
}

TEST(MesherTriangulate, SameInputSameOutputAndRecoversAfterFailure) {
  const MeshCase a = mesh_cases()[6];
  const MeshCase b = mesh_cases()[7];
  const auto first = triangulate(a.regions, a.max_area, a.min_angle, a.budget);
  // A different mesh and then a failing call run between the two identical ones, so anything
  // either leaves behind would show as a difference.
  triangulate(b.regions, b.max_area, b.min_angle, b.budget);
  EXPECT_THROW(triangulate({rect(0, 0, 2, 2), rect(1, 1, 3, 3)}, 0.1, 20, 1000), TriangulateError);
  const auto again = triangulate(a.regions, a.max_area, a.min_angle, a.budget);
  EXPECT_TRUE(same(first, again));
}

TEST(MesherTriangulate, MergeKeyRoundsHalvesAwayFromZeroAndSaturates) {
  // Makes sure the product is exactly -2.5 in double arithmetic. Otherwise the rows with 2.5e-8
  // would not be ties and would say nothing about how halves round.
  ASSERT_EQ(-2.5e-8 * 1e8, -2.5);
  // 2.5 must give 3, where rounding to even would give 2. 9e10 becomes 9e18, still below the int64
  // maximum of about 9.22e18, so it must not saturate yet.
  const struct {
    double value;
    std::int64_t key;
  } cases[] = {
      {0, 0},
      {-1e-9, 0},
      {12.500000004, 1250000000},
      {2.5e-8, 3},
      {-2.5e-8, -3},
      {9e10, 9000000000000000000},
      {1e300, std::numeric_limits<std::int64_t>::max()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max()},
      {-1e300, std::numeric_limits<std::int64_t>::min()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(merge_key_component(c.value), c.key) << c.value;
}

}  // namespace
}  // namespace vandrel::mesh
