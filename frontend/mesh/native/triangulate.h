// The mesher's one entry: region outlines in, a refined constrained Delaunay
// triangle mesh out. Built natively for the tests and benchmark and to
// WebAssembly for the page; both builds compile this same source.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vandrel::mesh {

struct Point {
  double x = 0;
  double y = 0;
};

struct Triangle {
  std::uint32_t n0 = 0;
  std::uint32_t n1 = 0;
  std::uint32_t n2 = 0;
  std::uint32_t region_index = 0;
};

struct TriangulateResult {
  std::vector<Point> nodes;
  std::vector<Triangle> triangles;
  // The refinement stopped because the vertex budget ran out, so the angle
  // and area limits may not hold everywhere.
  bool budget_exhausted = false;
};

// Every failure of `triangulate`; what() is the text the page shows.
class TriangulateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Coordinates the triangulation accepts: finite, magnitude at most
// kMaxCoordinate (beyond it the 1e-8 merge key could no longer tell
// neighbouring doubles apart and saturates near 9.2e10), and either 0 or at
// least kMinCoordinate (smaller values underflow in the refinement's
// circumcentre constructions, which cube coordinate differences).
inline constexpr double kMaxCoordinate = 1e10;
inline constexpr double kMinCoordinate = 1e-100;

// round(v * 1e8), halves away from zero, saturated to the int64 range; NaN maps to 0.
std::int64_t merge_key_component(double v);

using Regions = std::vector<std::vector<Point>>;

// `max_area` <= 0 or NaN: no area limit. `min_angle_deg` <= 0 or NaN: no angle limit.
// Throws TriangulateError.
TriangulateResult triangulate(const Regions& regions, double max_area, double min_angle_deg,
                              std::uint32_t max_added_vertices);

// Even-odd containment of (cx, cy) in an open ring.
bool ring_contains(const std::vector<Point>& ring, double cx, double cy);

}  // namespace vandrel::mesh
