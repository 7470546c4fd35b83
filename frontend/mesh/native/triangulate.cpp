// The only translation unit that includes CGAL: constrained Delaunay
// triangulation with exact predicates, Delaunay refinement, node numbering
// and the region rule.
//
// CGAL's assertions stay on in every build: with them compiled out, a
// refinement step whose split point rounds off its edge corrupts the
// triangulation and crashes or loops instead of failing.
#define CGAL_DEBUG 1

#include "triangulate.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>
#include <unordered_map>

namespace vandrel::mesh {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

constexpr std::uint32_t kNoNode = std::numeric_limits<std::uint32_t>::max();

struct VertexInfo {
  bool from_input = false;
  std::uint32_t node = kNoNode;
};

using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<
    VertexInfo, Kernel, CGAL::Delaunay_mesh_vertex_base_2<Kernel>>;
using FaceBase = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Accepts shared vertices, shared and partly shared edges and T-junctions;
// throws on a crossing that would need a new point.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;
using VertexHandle = Cdt::Vertex_handle;
using FaceHandle = Cdt::Face_handle;

// Angle limit on sin² of the smallest angle and a limit on the area itself
// (CGAL's own size criteria bound edge length instead).
class AngleAreaCriteria {
 public:
  // first: sin² of the smallest angle; second: area / area limit (0 without a limit).
  struct Quality : std::pair<double, double> {
    Quality() : std::pair<double, double>(0, 0) {}
    Quality(double sine, double size) : std::pair<double, double>(sine, size) {}
    double sine() const { return first; }
    double size() const { return second; }
    // Lower sorts first: oversized faces by size, then the sharpest.
    bool operator<(const Quality& q) const {
      if (size() > 1) return q.size() > 1 ? size() > q.size() : true;
      if (q.size() > 1) return false;
      return sine() < q.sine();
    }
  };

  class Is_bad {
   public:
    Is_bad(double sine_bound, double area_bound) : sine_bound_(sine_bound), area_bound_(area_bound) {}

    CGAL::Mesh_2::Face_badness operator()(const Quality& q) const {
      if (q.size() > 1) return CGAL::Mesh_2::IMPERATIVELY_BAD;
      if (q.sine() < sine_bound_) return CGAL::Mesh_2::BAD;
      return CGAL::Mesh_2::NOT_BAD;
    }

    CGAL::Mesh_2::Face_badness operator()(const FaceHandle& fh, Quality& q) const {
      const auto& pa = fh->vertex(0)->point();
      const auto& pb = fh->vertex(1)->point();
      const auto& pc = fh->vertex(2)->point();
      const double abx = pb.x() - pa.x(), aby = pb.y() - pa.y();
      const double acx = pc.x() - pa.x(), acy = pc.y() - pa.y();
      const double bcx = pc.x() - pb.x(), bcy = pc.y() - pb.y();
      const double cross = abx * acy - aby * acx;
      const double sq[3] = {bcx * bcx + bcy * bcy, acx * acx + acy * acy, abx * abx + aby * aby};
      // The smallest angle lies between the two longest sides.
      const double shortest = std::min({sq[0], sq[1], sq[2]});
      const double longest_product = (sq[0] * sq[1] * sq[2]) / shortest;
      q.first = (cross * cross) / longest_product;
      q.second = area_bound_ > 0 ? (0.5 * std::abs(cross)) / area_bound_ : 0;
      return (*this)(q);
    }

   private:
    double sine_bound_;
    double area_bound_;
  };

  AngleAreaCriteria(double sine_bound, double area_bound)
      : sine_bound_(sine_bound), area_bound_(area_bound) {}
  Is_bad is_bad_object() const { return Is_bad(sine_bound_, area_bound_); }

 private:
  double sine_bound_;
  double area_bound_;
};

using Mesher = CGAL::Delaunay_mesher_2<Cdt, AngleAreaCriteria>;

const char* coordinate_problem(double v) {
  if (std::isnan(v)) return "NAN";
  const double magnitude = std::abs(v);
  if (magnitude > kMaxCoordinate) return "TooLarge";
  if (magnitude != 0 && magnitude < kMinCoordinate) return "TooSmall";
  return nullptr;
}

std::string region_error(std::size_t index, const std::string& what) {
  return "Region " + std::to_string(index) + what;
}

struct KeyHash {
  std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const noexcept {
    const auto a = static_cast<std::uint64_t>(k.first);
    const auto b = static_cast<std::uint64_t>(k.second);
    return static_cast<std::size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C159E3779B9ull + (a << 6) + (a >> 2)));
  }
};

template <typename Value>
using KeyMap = std::unordered_map<std::pair<std::int64_t, std::int64_t>, Value, KeyHash>;

std::pair<std::int64_t, std::int64_t> merge_key(double x, double y) {
  return {merge_key_component(x), merge_key_component(y)};
}

// Inserts the outlines in list order; returns the input vertices in the order
// they first entered the triangulation. An input vertex within the merge
// resolution of an earlier one reuses it: numbering would join the two into
// one node anyway, and the refinement would otherwise chase a feature of
// 1e-8 and end in degenerate triangles or a precision failure.
std::vector<VertexHandle> insert_outlines(Cdt& cdt, const Regions& regions) {
  std::vector<VertexHandle> input_order;
  KeyMap<VertexHandle> by_key;
  for (std::size_t index = 0; index < regions.size(); ++index) {
    const auto& ring = regions[index];
    if (ring.size() < 3) throw TriangulateError(region_error(index, " has fewer than 3 vertices"));
    for (const auto& p : ring) {
      for (double v : {p.x, p.y}) {
        if (const char* reason = coordinate_problem(v)) {
          throw TriangulateError(region_error(index, ": constraint edges failed: ") + reason);
        }
      }
    }
    std::vector<VertexHandle> handles;
    handles.reserve(ring.size());
    FaceHandle hint;
    for (const auto& p : ring) {
      auto [known, is_new] = by_key.try_emplace(merge_key(p.x, p.y));
      if (is_new) {
        known->second = cdt.insert(Cdt::Point(p.x, p.y), hint);
        known->second->info().from_input = true;
        input_order.push_back(known->second);
      }
      hint = known->second->face();
      handles.push_back(known->second);
    }
    try {
      for (std::size_t k = 0; k < handles.size(); ++k) {
        VertexHandle a = handles[k];
        VertexHandle b = handles[(k + 1) % handles.size()];
        if (a != b) cdt.insert_constraint(a, b);
      }
    } catch (const Cdt::Intersection_of_constraints_exception&) {
      throw TriangulateError(region_error(
          index, ": outline edges cross another outline edge at a point that is not a vertex of both"));
    }
  }
  return input_order;
}

// Makes the convex hull a constraint so that the refinement treats the area
// between the outlines like any other part of the domain and never inserts
// outside the hull.
void constrain_convex_hull(Cdt& cdt) {
  std::vector<std::pair<VertexHandle, VertexHandle>> hull;
  auto face = cdt.incident_faces(cdt.infinite_vertex());
  const auto first = face;
  do {
    const int i = face->index(cdt.infinite_vertex());
    if (!face->is_constrained(i)) hull.emplace_back(face->vertex(Cdt::ccw(i)), face->vertex(Cdt::cw(i)));
  } while (++face != first);
  for (const auto& [a, b] : hull) cdt.insert_constraint(a, b);
}

double sine_bound_of(double min_angle_deg) {
  if (!(min_angle_deg > 0)) return 0;
  if (min_angle_deg >= 90) return 1;
  const double s = std::sin(min_angle_deg * std::numbers::pi / 180.0);
  return s * s;
}

TriangulateError precision_failure() {
  return TriangulateError("Mesh refinement failed: a vertex could not be placed within floating-point precision");
}

// Steps the refinement may take for each vertex it may add, on top of one
// visit per initial face and edge. A step inserts a vertex or drops a queued
// element that is no longer bad; each insertion queues a bounded number of new
// faces and edges, so an honest refinement stays far below this.
constexpr std::uint64_t kStepsPerVertex = 32;

// Returns whether the budget ran out before the mesh met the criteria.
bool refine(Cdt& cdt, double max_area, double min_angle_deg, std::uint32_t budget) {
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) f->set_in_domain(true);
  Mesher mesher(cdt, AngleAreaCriteria(sine_bound_of(min_angle_deg), max_area > 0 ? max_area : 0));
  mesher.init(true);
  const std::size_t start = cdt.number_of_vertices();
  const std::uint64_t step_limit = kStepsPerVertex * (std::uint64_t{budget} + 1) + 4 * (cdt.number_of_faces() + start);
  std::size_t vertices = start;
  std::uint64_t idle = 0;
  for (std::uint64_t steps = 0; !mesher.is_refinement_done(); ++steps) {
    if (vertices - start >= budget) return true;
    // Steps that keep finding work but add no vertex would run forever.
    // Between two insertions a step can only drop queued elements, of which
    // there are a few per face (the data structure's count, infinite faces
    // included, is read in constant time; the triangulation's walks the hull).
    if (steps >= step_limit || idle > 8 * (cdt.tds().number_of_faces() + 16)) throw precision_failure();
    mesher.try_one_step_refine_mesh();
    const std::size_t now = cdt.number_of_vertices();
    idle = now == vertices ? idle + 1 : 0;
    vertices = now;
  }
  return false;
}

void number_nodes(Cdt& cdt, const std::vector<VertexHandle>& input_order, std::vector<Point>& nodes) {
  KeyMap<std::uint32_t> by_key;
  by_key.reserve(cdt.number_of_vertices());
  nodes.reserve(cdt.number_of_vertices());
  auto visit = [&](VertexHandle v) {
    const double x = v->point().x(), y = v->point().y();
    const auto [it, opened] =
        by_key.try_emplace(merge_key(x, y), static_cast<std::uint32_t>(nodes.size()));
    if (opened) nodes.push_back({x, y});
    v->info().node = it->second;
  };
  for (VertexHandle v : input_order) visit(v);
  // Nothing is ever removed from the triangulation, so its vertex storage
  // lists the refinement's vertices in the order they were added.
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
    if (!v->info().from_input) visit(v);
  }
}

// Splitting a slanted hull edge at a rounded midpoint can leave the point a
// hair inside the hull; the triangulation then fills the dent with a
// near-flat face outside the constrained boundary. Those faces are reachable
// from the infinite faces without crossing a constraint and are no part of
// the domain.
void mark_domain(Cdt& cdt) {
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->set_in_domain(true);
  std::vector<FaceHandle> stack{cdt.infinite_face()};
  cdt.infinite_face()->set_in_domain(false);
  while (!stack.empty()) {
    FaceHandle f = stack.back();
    stack.pop_back();
    for (int i = 0; i < 3; ++i) {
      FaceHandle next = f->neighbor(i);
      if (!f->is_constrained(i) && next->is_in_domain()) {
        next->set_in_domain(false);
        stack.push_back(next);
      }
    }
  }
}

double signed_twice_area(const Point& a, const Point& b, const Point& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The triangulation's own corners are counter-clockwise; a node that took the
// place of a vertex within the merge resolution can turn a sliver over.
TriangulateError folded_by_merge() {
  return TriangulateError(
      "Mesh refinement failed: vertices closer than 1e-8 merged into one node and folded a triangle");
}

// Triangles whose corners merged into fewer than three nodes are left out;
// every kept triangle is counter-clockwise in node coordinates.
void assign_triangles(Cdt& cdt, const Regions& regions, const std::vector<Point>& nodes,
                      std::vector<Triangle>& triangles) {
  if (cdt.dimension() < 2) return;
  mark_domain(cdt);
  triangles.reserve(cdt.number_of_faces());
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (!f->is_in_domain()) continue;
    const auto& a = f->vertex(0)->point();
    const auto& b = f->vertex(1)->point();
    const auto& c = f->vertex(2)->point();
    const double cx = (a.x() + b.x() + c.x()) / 3.0;
    const double cy = (a.y() + b.y() + c.y()) / 3.0;
    for (std::size_t r = regions.size(); r-- > 0;) {
      if (ring_contains(regions[r], cx, cy)) {
        const Triangle t{f->vertex(0)->info().node, f->vertex(1)->info().node, f->vertex(2)->info().node,
                         static_cast<std::uint32_t>(r)};
        if (t.n0 == t.n1 || t.n1 == t.n2 || t.n2 == t.n0) break;  // collapsed by the merge: no area
        if (!(signed_twice_area(nodes[t.n0], nodes[t.n1], nodes[t.n2]) > 0)) throw folded_by_merge();
        triangles.push_back(t);
        break;
      }
    }
  }
}

}  // namespace

std::int64_t merge_key_component(double v) {
  const double r = std::round(v * 1e8);
  if (std::isnan(r)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (r >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (r < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

bool ring_contains(const std::vector<Point>& ring, double cx, double cy) {
  bool inside = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point& pi = ring[i];
    const Point& pj = ring[j];
    if ((pi.y > cy) != (pj.y > cy) && cx < pi.x + (cy - pi.y) * (pj.x - pi.x) / (pj.y - pi.y)) inside = !inside;
  }
  return inside;
}

TriangulateResult triangulate(const Regions& regions, double max_area, double min_angle_deg,
                              std::uint32_t max_added_vertices) {
  // A failed check is reported as the mesher's own error, not on standard error.
  static const bool quiet = [] {
    CGAL::set_error_handler([](const char*, const char*, const char*, int, const char*) {});
    CGAL::set_warning_handler([](const char*, const char*, const char*, int, const char*) {});
    return true;
  }();
  (void)quiet;
  TriangulateResult result;
  if (regions.empty()) return result;
  try {
    Cdt cdt;
    const std::vector<VertexHandle> input_order = insert_outlines(cdt, regions);
    if (cdt.dimension() == 2) {
      constrain_convex_hull(cdt);
      result.budget_exhausted = refine(cdt, max_area, min_angle_deg, max_added_vertices);
    }
    number_nodes(cdt, input_order, result.nodes);
    assign_triangles(cdt, regions, result.nodes, result.triangles);
  } catch (const CGAL::Failure_exception&) {
    throw precision_failure();
  }
  return result;
}

}  // namespace vandrel::mesh
