// Geometry and invariants shared by the mesher's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "triangulate.h"

namespace vandrel::mesh {

using Ring = std::vector<Point>;

inline Ring rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Shoelace sum in which j trails i and starts at the last vertex, so the closing edge counts too.
// An empty ring gives 0, because the loop never runs.
inline double ring_area(const Ring& ring) {
  double twice = 0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    twice += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
  }
  // Rings come in either winding, so the sign is dropped.
  return std::abs(twice) / 2;
}

// Positive for counter-clockwise corners, 0 for collinear ones: (0,0), (1,0), (0,1) gives 0.5.
inline double signed_area(const Point& a, const Point& b, const Point& c) {
  return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

inline double min_angle_deg(const Point& a, const Point& b, const Point& c) {
  // atan2 of the cross and dot products stays accurate near 0 and 180 degrees, where an arc cosine
  // loses digits.
  auto angle = [](const Point& p, const Point& q, const Point& r) {
    const double ux = q.x - p.x, uy = q.y - p.y, vx = r.x - p.x, vy = r.y - p.y;
    return std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / std::numbers::pi;
  };
  return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
}

// The distinct input positions in the order the mesher must return them first.
inline std::vector<Point> expected_leading_nodes(const Regions& regions) {
  std::vector<Point> leading;
  std::set<std::pair<std::int64_t, std::int64_t>> seen;
  for (const auto& ring : regions) {
    for (const auto& p : ring) {
      // insert reports true for a new key only, so the first position with that key is kept,
      // unrounded.
      if (seen.insert({merge_key_component(p.x), merge_key_component(p.y)}).second) leading.push_back(p);
    }
  }
  return leading;
}

}  // namespace vandrel::mesh
