// Native reference for the finite-element benchmark: the same conduction
// system factorised by Eigen's SimplicialLDLT, once in the page solver's
// elimination order and once with Eigen's default AMD ordering.
//
// Input (little-endian): int32 N, int32 nnz, int32 rows[nnz], int32 cols[nnz]
// (upper triangle, row <= col), float64 values[nnz], float64 rhs[N],
// int32 order[N] (order[k] = node at position k).
// Output: one JSON line on stdout; the AMD solution as float64[N] in argv[2].
#include <Eigen/SparseCholesky>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

using Matrix = Eigen::SparseMatrix<double>;
using Clock = std::chrono::steady_clock;

template <typename T>
std::vector<T> read_array(std::ifstream& in, std::size_t count) {
  std::vector<T> data(count);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(count * sizeof(T)));
  if (!in) throw std::runtime_error("truncated input");
  return data;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
  double factor_ms;
  double solve_ms;
  long fill;
  Eigen::VectorXd x;
};

template <typename Solver>
Run factor_and_solve(const Matrix& lower, const Eigen::VectorXd& rhs) {
  Solver solver;
  const auto start = Clock::now();
  solver.compute(lower);
  const double factor_ms = ms_since(start);
  if (solver.info() != Eigen::Success) throw std::runtime_error("factorisation failed");
  const auto solve_start = Clock::now();
  Eigen::VectorXd x = solver.solve(rhs);
  const double solve_ms = ms_since(solve_start);
  // LDLT keeps D apart, so L's stored entries are its strictly lower part.
  const long fill = static_cast<long>(solver.matrixL().nestedExpression().nonZeros());
  return {factor_ms, solve_ms, fill, std::move(x)};
}

void print_run(const char* name, const Run& run) {
  std::cout << '"' << name << "\":{\"factor_ms\":" << run.factor_ms << ",\"solve_ms\":" << run.solve_ms
            << ",\"fill\":" << run.fill << '}';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fe-eigen-ref <system.bin> <solution.bin>\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error("cannot open input");
    const auto header = read_array<int32_t>(in, 2);
    const int n = header[0];
    const std::size_t nnz = static_cast<std::size_t>(header[1]);
    const auto rows = read_array<int32_t>(in, nnz);
    const auto cols = read_array<int32_t>(in, nnz);
    const auto values = read_array<double>(in, nnz);
    const auto rhs_data = read_array<double>(in, static_cast<std::size_t>(n));
    const auto order = read_array<int32_t>(in, static_cast<std::size_t>(n));

    std::vector<int32_t> position(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) position[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k;

    std::vector<Eigen::Triplet<double>> natural, permuted;
    natural.reserve(nnz);
    permuted.reserve(nnz);
    for (std::size_t t = 0; t < nnz; ++t) {
      natural.emplace_back(cols[t], rows[t], values[t]);
      const int a = position[static_cast<std::size_t>(rows[t])];
      const int b = position[static_cast<std::size_t>(cols[t])];
      permuted.emplace_back(std::max(a, b), std::min(a, b), values[t]);
    }
    Matrix lower(n, n), lower_permuted(n, n);
    lower.setFromTriplets(natural.begin(), natural.end());
    lower_permuted.setFromTriplets(permuted.begin(), permuted.end());
    Eigen::VectorXd rhs = Eigen::Map<const Eigen::VectorXd>(rhs_data.data(), n);
    Eigen::VectorXd rhs_permuted(n);
    for (int k = 0; k < n; ++k) rhs_permuted[k] = rhs[order[static_cast<std::size_t>(k)]];

    using SameOrder = Eigen::SimplicialLDLT<Matrix, Eigen::Lower, Eigen::NaturalOrdering<int>>;
    using Amd = Eigen::SimplicialLDLT<Matrix, Eigen::Lower>;
    const Run same = factor_and_solve<SameOrder>(lower_permuted, rhs_permuted);
    const Run amd = factor_and_solve<Amd>(lower, rhs);

    double disagreement = 0;
    for (int k = 0; k < n; ++k) {
      disagreement = std::max(disagreement, std::abs(same.x[k] - amd.x[order[static_cast<std::size_t>(k)]]));
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(amd.x.data()), static_cast<std::streamsize>(n * sizeof(double)));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << '{';
    print_run("same", same);
    std::cout << ',';
    print_run("amd", amd);
    std::cout << ",\"orderings_disagree\":" << disagreement << ",\"max_rss_mb\":" << usage.ru_maxrss / 1024.0 << "}\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "fe-eigen-ref: " << error.what() << '\n';
    return 1;
  }
}
