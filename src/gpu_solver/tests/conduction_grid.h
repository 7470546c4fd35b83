// A steady conduction system of the kind the page assembles: linear triangles
// on a structured grid over a wall detail (concrete, insulation, a metal bridge
// through the insulation), convective exterior and interior edges, and a banded
// Cholesky factorisation as the direct reference.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "gpu_solver.h"

namespace vandrel::gpu::testing {

struct Grid {
  int nx;  // nodes along x
  int ny;  // nodes along y
  bool metal_bridge = true;
};

inline double wall_conductivity(double x_mm, double y_mm, bool metal_bridge) {
  if (x_mm < 100.0) return 1.7;  // concrete
  if (y_mm > 90.0 && y_mm < 110.0) return metal_bridge ? 160.0 : 0.5;  // aluminium or wood
  return 0.035;                                   // insulation
}

// 200 mm × 200 mm; exterior (0 °C, h 25) on the left, interior (20 °C, h 7.69)
// on the right, top and bottom adiabatic.
inline CsrSystem conduction_grid(Grid grid) {
  const int nx = grid.nx, ny = grid.ny;
  const uint32_t n = static_cast<uint32_t>(nx * ny);
  const double hx = 0.2 / (nx - 1), hy = 0.2 / (ny - 1);
  std::vector<std::map<uint32_t, double>> rows(n);
  std::vector<double> rhs(n, 0.0);
  auto node = [nx](int i, int j) { return static_cast<uint32_t>(j * nx + i); };
  auto add_triangle = [&](const uint32_t (&ids)[3], const double (&x)[3], const double (&y)[3], double k) {
    const double d = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    const double area = std::abs(d) / 2.0;
    const double b[3] = {y[1] - y[2], y[2] - y[0], y[0] - y[1]};
    const double c[3] = {x[2] - x[1], x[0] - x[2], x[1] - x[0]};
    for (int a = 0; a < 3; ++a) {
      for (int e = 0; e < 3; ++e) rows[ids[a]][ids[e]] += k / (4.0 * area) * (b[a] * b[e] + c[a] * c[e]);
    }
  };
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      const double x0 = i * hx, x1 = (i + 1) * hx, y0 = j * hy, y1 = (j + 1) * hy;
      const double k = wall_conductivity((x0 + x1) * 500.0, (y0 + y1) * 500.0, grid.metal_bridge);
      add_triangle({node(i, j), node(i + 1, j), node(i + 1, j + 1)}, {x0, x1, x1}, {y0, y0, y1}, k);
      add_triangle({node(i, j), node(i + 1, j + 1), node(i, j + 1)}, {x0, x1, x0}, {y0, y1, y1}, k);
    }
  }
  auto add_convective_edge = [&](uint32_t a, uint32_t b, double length, double h, double t) {
    rows[a][a] += h * length / 3.0;
    rows[b][b] += h * length / 3.0;
    rows[a][b] += h * length / 6.0;
    rows[b][a] += h * length / 6.0;
    rhs[a] += h * t * length / 2.0;
    rhs[b] += h * t * length / 2.0;
  };
  for (int j = 0; j + 1 < ny; ++j) {
    add_convective_edge(node(0, j), node(0, j + 1), hy, 25.0, 0.0);
    add_convective_edge(node(nx - 1, j), node(nx - 1, j + 1), hy, 7.69, 20.0);
  }
  CsrSystem system;
  system.n = n;
  system.rhs = rhs;
  system.row_ptr.push_back(0);
  for (const auto& row : rows) {
    for (const auto& [column, value] : row) {
      system.col_idx.push_back(column);
      system.values.push_back(value);
    }
    system.row_ptr.push_back(static_cast<uint32_t>(system.values.size()));
  }
  return system;
}

// Cholesky factorisation of the banded SPD matrix, then the two triangular solves.
inline std::vector<double> solve_direct(const CsrSystem& system) {
  const size_t n = system.n;
  size_t band = 0;
  for (size_t i = 0; i < n; ++i) {
    for (uint32_t k = system.row_ptr[i]; k < system.row_ptr[i + 1]; ++k) {
      if (system.col_idx[k] < i) band = std::max<size_t>(band, i - system.col_idx[k]);
    }
  }
  const size_t w = band + 1;
  std::vector<double> l(n * w, 0.0);  // l[i * w + (i - j)] = L(i, j), j <= i
  for (size_t i = 0; i < n; ++i) {
    for (uint32_t k = system.row_ptr[i]; k < system.row_ptr[i + 1]; ++k) {
      if (system.col_idx[k] <= i) l[i * w + (i - system.col_idx[k])] = system.values[k];
    }
  }
  for (size_t j = 0; j < n; ++j) {
    double diag = l[j * w];
    for (size_t k = (j > band ? j - band : 0); k < j; ++k) diag -= l[j * w + (j - k)] * l[j * w + (j - k)];
    diag = std::sqrt(diag);
    l[j * w] = diag;
    for (size_t i = j + 1; i < std::min(n, j + w); ++i) {
      double sum = l[i * w + (i - j)];
      const size_t start = i > band ? i - band : 0;
      for (size_t k = start; k < j; ++k) sum -= l[i * w + (i - k)] * l[j * w + (j - k)];
      l[i * w + (i - j)] = sum / diag;
    }
  }
  std::vector<double> x(system.rhs.begin(), system.rhs.begin() + n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = (i > band ? i - band : 0); k < i; ++k) x[i] -= l[i * w + (i - k)] * x[k];
    x[i] /= l[i * w];
  }
  for (size_t i = n; i-- > 0;) {
    for (size_t k = i + 1; k < std::min(n, i + w); ++k) x[i] -= l[k * w + (k - i)] * x[k];
    x[i] /= l[i * w];
  }
  return x;
}

// Unpreconditioned CG in plain 32-bit floats, as a GPU without double-single
// would run it; returns the smallest residual norm it reaches.
inline double float_cg_best_residual(const CsrSystem& system, uint32_t iterations) {
  const size_t n = system.n;
  std::vector<float> x(n, 0.0f), r(n), p(n), ap(n);
  for (size_t i = 0; i < n; ++i) r[i] = p[i] = static_cast<float>(system.rhs[i]);
  auto dot = [](const std::vector<float>& a, const std::vector<float>& b) {
    float s = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
  };
  float rs = dot(r, r);
  double best = std::sqrt(static_cast<double>(rs));
  for (uint32_t it = 0; it < iterations && rs > 0.0f; ++it) {
    for (size_t i = 0; i < n; ++i) {
      float s = 0.0f;
      for (uint32_t k = system.row_ptr[i]; k < system.row_ptr[i + 1]; ++k) {
        s += static_cast<float>(system.values[k]) * p[system.col_idx[k]];
      }
      ap[i] = s;
    }
    const float alpha = rs / dot(p, ap);
    for (size_t i = 0; i < n; ++i) {
      x[i] += alpha * p[i];
      r[i] -= alpha * ap[i];
    }
    const float rs_new = dot(r, r);
    for (size_t i = 0; i < n; ++i) p[i] = r[i] + rs_new / rs * p[i];
    rs = rs_new;
    // The recurrence's residual drifts from the true one in 32-bit arithmetic;
    // judge by the true residual b - A x.
    double true_sq = 0.0;
    for (size_t i = 0; i < n; ++i) {
      double s = system.rhs[i];
      for (uint32_t k = system.row_ptr[i]; k < system.row_ptr[i + 1]; ++k) {
        s -= system.values[k] * static_cast<double>(x[system.col_idx[k]]);
      }
      true_sq += s * s;
    }
    best = std::min(best, std::sqrt(true_sq));
  }
  return best;
}

}  // namespace vandrel::gpu::testing
