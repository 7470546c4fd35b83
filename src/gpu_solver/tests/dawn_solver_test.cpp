// The solver on real Dawn. ctest runs this file once per driver: with
// SwiftShader's Vulkan driver, and with a Vulkan driver list that holds none,
// which leaves Mesa's OpenGL ES.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "conduction_grid.h"
#include "gpu_solver.h"
#include "webgpu_library.h"

namespace vandrel::gpu {
namespace {

const bool kLibrarySet = (set_webgpu_library_path(VANDREL_WEBGPU_LIBRARY), true);

std::string expected_backend() {
  const char* icd = std::getenv("VK_ICD_FILENAMES");
  return icd != nullptr && std::string_view(icd).find("swiftshader") != std::string_view::npos ? "Vulkan" : "Gl";
}

std::string error_of(const std::variant<std::vector<double>, std::string>& result) {
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "<solution>";
}

TEST(DawnSolver, CheckGpuNamesTheAdapterAndItsBackend) {
  ASSERT_TRUE(kLibrarySet);
  const auto answer = check_gpu();
  ASSERT_TRUE(std::holds_alternative<AdapterInfo>(answer)) << std::get<std::string>(answer);
  const auto& info = std::get<AdapterInfo>(answer);
  EXPECT_FALSE(info.name.empty());
  EXPECT_EQ(info.backend, expected_backend());
  const std::string text = describe_adapter(info);
  EXPECT_TRUE(text.ends_with(" (" + expected_backend() + ")")) << text;
}

// 5 041 nodes at the default limit and tolerance; the bound is the one the
// CPU CG meets on the same system.
TEST(DawnSolver, MatchesTheDirectSolutionOfAConductionSystem) {
  const CsrSystem system = testing::conduction_grid({71, 71, false});
  const std::vector<double> reference = testing::solve_direct(system);
  const auto result = solve_gpu(system, 0, 0);
  ASSERT_TRUE(std::holds_alternative<std::vector<double>>(result)) << error_of(result);
  const auto& x = std::get<std::vector<double>>(result);
  ASSERT_EQ(x.size(), reference.size());
  double worst = 0.0;
  for (size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::abs(x[i] - reference[i]));
  EXPECT_LT(worst, 1e-5);
}

// Plain 32-bit CG cannot bring the residual of this system below the
// tolerance at all; the double-single iteration can.
TEST(DawnSolver, ConvergesWhereSinglePrecisionCgStalls) {
  const CsrSystem system = testing::conduction_grid({24, 24});
  const double tolerance = 1e-10;
  EXPECT_GT(testing::float_cg_best_residual(system, 3000), 100 * tolerance);
  const auto result = solve_gpu(system, 3000, tolerance);
  ASSERT_TRUE(std::holds_alternative<std::vector<double>>(result)) << error_of(result);
  const std::vector<double> reference = testing::solve_direct(system);
  const auto& x = std::get<std::vector<double>>(result);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(x[i], reference[i], 1e-6) << i;
}

TEST(DawnSolver, FailuresReleaseTheDeviceAndLeaveTheNextSolveWorking) {
  const CsrSystem system = testing::conduction_grid({20, 20});
  EXPECT_EQ(error_of(solve_gpu(system, 3, 1e-9)), "GPU solver did not converge within 3 iterations");
  CsrSystem broken = system;
  broken.col_idx[5] = system.n;
  EXPECT_EQ(error_of(solve_gpu(broken, 0, 0)).rfind("Invalid matrix: column index", 0), 0u);
  const auto again = solve_gpu(system, 0, 1e-9);
  EXPECT_TRUE(std::holds_alternative<std::vector<double>>(again)) << error_of(again);
}

TEST(DawnSolver, SmallSystemsAndAnEmptyRow) {
  // 2·I with one row that no element touches: its unknown is 0.
  CsrSystem system;
  system.n = 3;
  system.values = {2.0, 2.0};
  system.col_idx = {0, 2};
  system.row_ptr = {0, 1, 1, 2};
  system.rhs = {2.0, 0.0, 4.0};
  const auto result = solve_gpu(system, 0, 0);
  ASSERT_TRUE(std::holds_alternative<std::vector<double>>(result)) << error_of(result);
  EXPECT_EQ(std::get<std::vector<double>>(result), (std::vector<double>{1.0, 0.0, 2.0}));
}

}  // namespace
}  // namespace vandrel::gpu
