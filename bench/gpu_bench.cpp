// Times the host's GPU solver on a system written by bench/gpu.bench.ts:
// per-iteration time from two fixed-length runs (500 and 1000 iterations, so
// set-up cancels) and the time to solution. Prints one JSON line.
//
// File layout (little-endian): u32 n, u32 nnz, f64 values[nnz], u32 col_idx[nnz],
// u32 row_ptr[n + 1], f64 rhs[n].
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "gpu_solver.h"
#include "webgpu_library.h"

namespace {

template <typename T>
void read_into(std::ifstream& in, std::vector<T>& out, size_t count) {
  out.resize(count);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count * sizeof(T)));
}

double seconds(const vandrel::gpu::CsrSystem& system, uint32_t max_iter, double tolerance, std::string& error) {
  const auto start = std::chrono::steady_clock::now();
  const auto result = vandrel::gpu::solve_gpu(system, max_iter, tolerance);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (const auto* text = std::get_if<std::string>(&result)) error = *text;
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s system.bin [tolerance]\n", argv[0]);
    return 2;
  }
  // The benchmark runs from the build tree, not next to the host executable.
  vandrel::gpu::set_webgpu_library_path(VANDREL_WEBGPU_LIBRARY);
  std::ifstream in(argv[1], std::ios::binary);
  uint32_t header[2] = {};
  in.read(reinterpret_cast<char*>(header), sizeof(header));
  vandrel::gpu::CsrSystem system;
  system.n = header[0];
  read_into(in, system.values, header[1]);
  read_into(in, system.col_idx, header[1]);
  read_into(in, system.row_ptr, size_t{header[0]} + 1);
  read_into(in, system.rhs, header[0]);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const double tolerance = argc > 2 ? std::stod(argv[2]) : 1e-10;
  std::string ignored, error;
  const double t500 = seconds(system, 500, tolerance, ignored);
  const double t1000 = seconds(system, 1000, tolerance, ignored);
  const double total = seconds(system, 0, tolerance, error);
  std::printf("{\"msPerIteration\": %.4f, \"seconds\": %.3f, \"error\": \"%s\"}\n", (t1000 - t500) / 500 * 1000, total,
              error.c_str());
  return 0;
}
