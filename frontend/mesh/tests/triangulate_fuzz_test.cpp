// Seeded random inputs of the kinds that have broken the refinement before:
// stars, touching rectangles, shared polylines, near-duplicate vertices, at
// scales from 1e-7 to 1e8. Every call must answer with a mesh that keeps the
// output records' promises or with one of the mesher's own errors.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mesh_test_support.h"

namespace vandrel::mesh {
namespace {

// The arguments of one mesher call. The vertex budget is set by the test instead, and kind only
// labels the failure trace.
struct FuzzInput {
  std::string kind;
  Regions regions;
  double max_area = 0;
  double min_angle = 20;
};

// Every draw comes from the one engine, so an input depends on the seed and on all draws before
// it. Adding, removing or reordering a draw changes the later inputs too.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  // The standard fixes the engine's output but not how the distributions use it, so another
  // standard library may yield other inputs from the same seed.
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // Both bounds are included: integer(0, 3) has four outcomes.
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  Ring star(double cx, double cy, double radius) {
    const int n = integer(3, 12);
    Ring ring;
    double angle = uniform(0, 2 * std::numbers::pi);
    for (int i = 0; i < n; ++i) {
      const double r = radius * uniform(0.15, 1.0);
      ring.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
      // The n - 1 steps between vertices can add up to 1.4 * ((n - 1) / n)^2 of a turn: 0.97 for 6
      // vertices, but 1.03 for 7. From 7 vertices on, a star can therefore run past its start and
      // cross itself, which is one reason why known_error accepts the crossing message.
      angle += 2 * std::numbers::pi / n * uniform(0.6, 1.4) * (n - 1) / n;
    }
    return ring;
  }

  // Builds a shape tens of units across, then scales it and draws limits to match, so the shape
  // code needs no knowledge of the scale.
  FuzzInput next() {
    FuzzInput in;
    switch (integer(0, 3)) {
      case 0:
        in.kind = "star";
        in.regions = {star(uniform(-30, 30), uniform(-30, 30), uniform(5, 30))};
        break;
      case 1: {
        in.kind = "touching rectangles";
        const double w = uniform(1, 20), h = uniform(1, 20);
        in.regions = {rect(0, 0, w, h)};
        // y0 stays below the first rectangle's top, but y1 may end below 0, and then the two do
        // not touch: h = 10, y0 = -8 and a height of 3 give y1 = -5.
        const double y0 = uniform(-h, h), y1 = y0 + uniform(0.5, 2 * h);
        in.regions.push_back(rect(w, y0, w + uniform(1, 20), y1));  // a full, partial or T-shared edge
        // Shares the corner (w, y1) and part of the top edge with the second rectangle. If y1 lies
        // between 0 and h, it also runs along the first one's right side.
        if (integer(0, 1)) in.regions.push_back(rect(w, y1, w + uniform(0.5, 5), y1 + uniform(0.5, 5)));
        break;
      }
      case 2: {
        in.kind = "shared polyline";
        const int n = integer(2, 8);
        Ring line;
        // x rises from 0 to exactly 20, so the line cannot cross itself, and y within 3 of 0 keeps
        // it clear of the far sides at -10 and 10.
        for (int i = 0; i <= n; ++i) line.push_back({20.0 * i / n, uniform(-3, 3)});
        Ring below = line, above(line.rbegin(), line.rend());
        below.push_back({20, -10});
        below.push_back({0, -10});
        above.push_back({0, 10});
        above.push_back({20, 10});
        // Both rings are clockwise up to here. Reversing only one gives the pair opposite
        // windings, so the mesher sees both.
        std::reverse(below.begin(), below.end());
        in.regions = {below, above};
        break;
      }
      default: {
        in.kind = "near-duplicate vertices";
        Ring ring = star(0, 0, uniform(5, 30));
        const std::size_t k = static_cast<std::size_t>(integer(0, static_cast<int>(ring.size()) - 1));
        // Before scaling, the offset lies between 1e-10 and 1e-7, on either side of the 1e-8 merge
        // step, so the pair may or may not become one node.
        const double d = std::pow(10.0, uniform(-10, -7)), a = uniform(0, 2 * std::numbers::pi);
        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                    {ring[k].x + d * std::cos(a), ring[k].y + d * std::sin(a)});
        in.regions = {ring};
        break;
      }
    }
    // The exponent is uniform, so each decade is equally likely. Equal coordinates stay equal
    // under the common factor, which keeps shared edges coincident.
    const double scale = std::pow(10.0, uniform(-7, 8));
    for (auto& ring : in.regions) {
      for (auto& p : ring) p = {p.x * scale, p.y * scale};
    }
    const double size = 20 * scale;
    // One call in four has no area limit. The others get 0.1% to 5% of a square 20 units wide,
    // which is 0.4 to 20 at scale 1.
    in.max_area = integer(0, 3) == 0 ? 0 : size * size * uniform(0.001, 0.05);
    in.min_angle = integer(0, 2) == 0 ? 20 : uniform(0, 34);
    return in;
  }

 private:
  std::mt19937_64 rng_;
};

// Compares the literal texts, so rewording a message in the mesher needs the same change here. The
// errors for NaN and for fewer than 3 vertices are left out on purpose of the input: the generator
// yields finite coordinates and rings of at least 3 vertices, so either message would be a
// failure.
bool known_error(const std::string& message) {
  static const std::string kPrecision =
      "Mesh refinement failed: a vertex could not be placed within floating-point precision";
  static const std::string kFolded =
      "Mesh refinement failed: vertices closer than 1e-8 merged into one node and folded a triangle";
  // Only the start and the end are compared, because the region number in between varies.
  const bool crossing = message.rfind("Region ", 0) == 0 &&
                        message.ends_with(": outline edges cross another outline edge at a point that is not a "
                                          "vertex of both");
  const bool range = message.rfind("Region ", 0) == 0 &&
                     (message.ends_with(": constraint edges failed: TooSmall") ||
                      message.ends_with(": constraint edges failed: TooLarge"));
  return message == kPrecision || message == kFolded || crossing || range;
}

double perimeter(const Ring& ring) {
  double sum = 0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    sum += std::hypot(ring[i].x - ring[j].x, ring[i].y - ring[j].y);
  }
  return sum;
}

// A failed ASSERT leaves only this function, so the caller has to look at HasFatalFailure itself.
void check_result(const FuzzInput& in, std::uint32_t budget, const TriangulateResult& result) {
  const auto leading = expected_leading_nodes(in.regions);
  ASSERT_GE(result.nodes.size(), leading.size());
  ASSERT_LE(result.nodes.size(), leading.size() + budget);
  for (std::size_t i = 0; i < leading.size(); ++i) {
    // Exact comparison: input positions must come back bit for bit in value, not rounded to the
    // merge key.
    ASSERT_EQ(result.nodes[i].x, leading[i].x);
    ASSERT_EQ(result.nodes[i].y, leading[i].y);
  }
  std::vector<double> covered(in.regions.size(), 0);
  for (const auto& t : result.triangles) {
    ASSERT_LT(t.region_index, in.regions.size());
    // Must hold before the corners are used as indices below.
    ASSERT_LT(std::max({t.n0, t.n1, t.n2}), result.nodes.size());
    ASSERT_TRUE(t.n0 != t.n1 && t.n1 != t.n2 && t.n2 != t.n0) << "three distinct nodes";
    const double area = signed_area(result.nodes[t.n0], result.nodes[t.n1], result.nodes[t.n2]);
    ASSERT_GT(area, 0) << "counter-clockwise";
    covered[t.region_index] += area;
  }
  // The regions never overlap here, so each covers its own outline; merged
  // vertices may move an outline by the merge resolution.
  for (std::size_t r = 0; r < in.regions.size(); ++r) {
    const double expected = ring_area(in.regions[r]);
    // The first term allows for rounding, the second for outline edges shifted sideways, which
    // changes the area by about length times shift. A 10 x 10 square may be off by 1e-7 + 1.6e-6 =
    // 1.7e-6.
    EXPECT_NEAR(covered[r], expected, 1e-9 * expected + 4e-8 * perimeter(in.regions[r])) << "region " << r;
  }
}

TEST(MesherFuzz, EveryCallAnswersWithAValidMeshOrAKnownError) {
  Generator generator(20261215);
  const std::uint32_t budget = 1500;
  int meshes = 0, errors = 0;
  for (int call = 0; call < 400; ++call) {
    const FuzzInput in = generator.next();
    SCOPED_TRACE("call " + std::to_string(call) + " (" + in.kind + ")");
    // Only TriangulateError is caught; an exception of another type escapes and fails the test.
    try {
      const auto result = triangulate(in.regions, in.max_area, in.min_angle, budget);
      check_result(in, budget, result);
      ++meshes;
    } catch (const TriangulateError& e) {
      EXPECT_TRUE(known_error(e.what())) << e.what();
      ++errors;
    }
    // Stops at the first broken mesh, so that its trace is not buried under those of later calls.
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(meshes, 300);  // the generator must mostly produce meshable input
  std::cout << meshes << " meshes, " << errors << " errors\n";
}

// Inputs that crashed or hung the refinement: each answers, and the mesher
// still meshes the next good input as before.
TEST(MesherFuzz, KnownPrecisionFailuresAnswerAndLeaveTheMesherUsable) {
  const Regions square = {rect(0, 0, 10, 10)};
  // Baseline taken before the first failure; each later run of the same square is held against it.
  const auto before = triangulate(square, 2, 20, 100000);
  const Ring quadrilateral = {{26.5, 15.5}, {26.8, 23.6}, {15.3, 18.6}, {26.6, -18.9}};
  const Ring star = {{129784.0253323254, 223983.10572868295},  {63721.929189077506, 174400.44457897448},
                     {121307.00541216412, 149321.10316044156}, {168394.76392091019, 146069.49984441514},
                     {186018.23239503216, 187512.02444559315}, {257483.9743304585, 146356.18279748046},
                     {290073.77117772866, 165039.09428309056}, {269841.0310957795, 233813.78859953603},
                     {197561.82814892434, 231790.0075967749},  {230150.63320767076, 284834.02580172947},
                     {187835.8071485284, 250771.45011924522},  {172130.1382945693, 257607.19120227441}};
  // A star a few micrometres across: refinement vertices land within the merge resolution.
  const Ring tiny_star = {{1.1739338239247553e-06, -1.6030671607758043e-06},
                          {7.5153001617040552e-07, -8.6156784352864646e-07},
                          {2.4044754067252127e-07, -1.1763722487869408e-06},
                          {6.4870612326251437e-07, -2.0577067982358065e-06},
                          {-3.1975867973137803e-07, -2.5416315493834382e-06},
                          {1.930647314466154e-07, -2.8240773013992752e-06},
                          {8.5576207278155432e-07, -3.0456306878700326e-06},
                          {1.2848180693906522e-06, -2.6084698380644645e-06},
                          {1.5571702826711416e-06, -2.2425383924515965e-06}};
  const struct {
    Ring ring;
    double max_area;
    double min_angle;
    std::string message;
  } cases[] = {
      {quadrilateral, 0, 20, "Mesh refinement failed: a vertex could not be placed within floating-point precision"},
      {star, 0, 24.42843762204134,
       "Mesh refinement failed: a vertex could not be placed within floating-point precision"},
      {tiny_star, 1.5963848598424767e-13, 26.719048277908225,
       "Mesh refinement failed: vertices closer than 1e-8 merged into one node and folded a triangle"},
  };
  for (const auto& c : cases) {
    try {
      triangulate({c.ring}, c.max_area, c.min_angle, 100000);
      ADD_FAILURE() << "expected: " << c.message;
    } catch (const TriangulateError& e) {
      // what() is compared with a std::string, so this checks the text and not the pointer.
      EXPECT_EQ(e.what(), c.message);
    }
    // Runs after each failing case, so state left behind by a failure shows up next to the input
    // that caused it.
    const auto after = triangulate(square, 2, 20, 100000);
    ASSERT_EQ(after.nodes.size(), before.nodes.size());
    ASSERT_EQ(after.triangles.size(), before.triangles.size());
  }
}

}  // namespace
}  // namespace vandrel::mesh
