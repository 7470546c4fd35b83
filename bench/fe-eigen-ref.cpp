// Native reference for the finite-element benchmark: the same conduction
// system factorised by Eigen's SimplicialLDLT with its default
// approximate-minimum-degree order, and solved once.
//
// Input (little-endian): int32 N, int32 nnz, int32 rows[nnz], int32 cols[nnz]
// (upper triangle, row <= col), float64 values[nnz], float64 rhs[N].
// Output: one JSON line on stdout; the solution as float64[N] in argv[2].
#include <Eigen/SparseCholesky>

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

    std::vector<Eigen::Triplet<double>> lower_triplets;
    lower_triplets.reserve(nnz);
    for (std::size_t t = 0; t < nnz; ++t) lower_triplets.emplace_back(cols[t], rows[t], values[t]);
    Matrix lower(n, n);
    lower.setFromTriplets(lower_triplets.begin(), lower_triplets.end());
    const Eigen::VectorXd rhs = Eigen::Map<const Eigen::VectorXd>(rhs_data.data(), n);

    Eigen::SimplicialLDLT<Matrix, Eigen::Lower> solver;
    const auto start = Clock::now();
    solver.compute(lower);
    const double factor_ms = ms_since(start);
    if (solver.info() != Eigen::Success) throw std::runtime_error("factorisation failed");
    const auto solve_start = Clock::now();
    const Eigen::VectorXd x = solver.solve(rhs);
    const double solve_ms = ms_since(solve_start);
    // LDLT keeps D apart, so L's stored entries are its strictly lower part.
    const long fill = static_cast<long>(solver.matrixL().nestedExpression().nonZeros());

    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(x.data()), static_cast<std::streamsize>(n * sizeof(double)));
    std::cout << "{\"factor_ms\":" << factor_ms << ",\"solve_ms\":" << solve_ms << ",\"fill\":" << fill << "}\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "fe-eigen-ref: " << error.what() << '\n';
    return 1;
  }
}
