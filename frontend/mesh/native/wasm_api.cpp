// C entry points of the WebAssembly build. The module's JavaScript side
// (triangulate_post.js) packs the regions into flat arrays, calls
// vandrel_triangulate, and copies the result out before the next call.
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

#include "triangulate.h"

static_assert(sizeof(vandrel::mesh::Point) == 2 * sizeof(double));
static_assert(sizeof(vandrel::mesh::Triangle) == 4 * sizeof(std::uint32_t));
static_assert(std::is_standard_layout_v<vandrel::mesh::Point> && std::is_standard_layout_v<vandrel::mesh::Triangle>);

namespace {

struct LastCall {
  vandrel::mesh::TriangulateResult result;
  std::string error;
};

LastCall& last_call() {
  static LastCall call;
  return call;
}

}  // namespace

extern "C" {

// coords: x0 y0 x1 y1 ... of all regions in order; counts: vertices per region.
// Returns 1 on success, 0 on failure (the message is in vandrel_error).
int vandrel_triangulate(const double* coords, const std::uint32_t* counts, std::uint32_t region_count,
                        double max_area, double min_angle_deg, std::uint32_t max_added_vertices) {
  LastCall& call = last_call();
  call = LastCall{};
  try {
    vandrel::mesh::Regions regions(region_count);
    std::size_t at = 0;
    for (std::uint32_t r = 0; r < region_count; ++r) {
      regions[r].resize(counts[r]);
      for (auto& p : regions[r]) {
        p.x = coords[at++];
        p.y = coords[at++];
      }
    }
    call.result = vandrel::mesh::triangulate(regions, max_area, min_angle_deg, max_added_vertices);
    return 1;
  } catch (const std::exception& e) {
    call.error = e.what();
  } catch (...) {
    call.error = "Meshing failed for an unknown reason";
  }
  return 0;
}

const char* vandrel_error() { return last_call().error.c_str(); }
// Point and Triangle are standard-layout, so their arrays read as flat arrays
// of their first member's type (x y x y ..., n0 n1 n2 region ...).
const double* vandrel_nodes() { return reinterpret_cast<const double*>(last_call().result.nodes.data()); }
std::uint32_t vandrel_node_count() { return static_cast<std::uint32_t>(last_call().result.nodes.size()); }
const std::uint32_t* vandrel_triangles() {
  return reinterpret_cast<const std::uint32_t*>(last_call().result.triangles.data());
}
std::uint32_t vandrel_triangle_count() {
  return static_cast<std::uint32_t>(last_call().result.triangles.size());
}
int vandrel_budget_exhausted() { return last_call().result.budget_exhausted ? 1 : 0; }
void vandrel_release() { last_call() = LastCall{}; }
}
