// The driver against a scripted device: batches, convergence and divergence
// tests, early exits and every error text, without a GPU.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "cg_driver.h"

namespace vandrel::gpu {
namespace {

// Both the input and the record of a run. The device and its factory hold it by reference, so a
// test can still read the recorded calls once the solve has returned.
struct Script {
  std::deque<BatchReadback> batches;  // one per batch; the last one repeats
  SolutionReadback solution;
  // Reported by device_error only once a batch has run; before that the device is without error.
  std::optional<std::string> error_after_batch;
  std::vector<uint32_t> batch_sizes;  // what the driver asked for
  int factory_calls = 0;
};

class ScriptedDevice final : public CgDevice {
 public:
  explicit ScriptedDevice(Script& script) : script_(script) {}
  BatchReadback run_batch(uint32_t iterations) override {
    script_.batch_sizes.push_back(iterations);
    // Needs at least one scripted batch, since front() on an empty deque is undefined.
    BatchReadback next = script_.batches.front();
    // The last entry stays in the queue, so a script with one read-back answers any number of
    // batches.
    if (script_.batches.size() > 1) script_.batches.pop_front();
    if (script_.error_after_batch) error_ = script_.error_after_batch;
    return next;
  }
  SolutionReadback read_solution() override { return script_.solution; }
  std::optional<std::string> device_error() override { return error_; }

 private:
  Script& script_;
  std::optional<std::string> error_;
};

// The returned factory ignores the upload and counts its calls, which lets tests prove that a
// solve ended before a device was made. The script must outlive it.
DeviceFactory factory_for(Script& script) {
  return [&script](const UploadData&) -> std::variant<std::unique_ptr<CgDevice>, std::string> {
    ++script.factory_calls;
    return std::make_unique<ScriptedDevice>(script);
  };
}

// A residual norm after a batch, as the scalars read-back carries it.
BatchReadback norm(double value, uint32_t converged = 0) {
  BatchReadback readback;
  // The read-back carries the squared norm as a float pair: a norm of 0.5 becomes rs_hi 0.25 and
  // rs_lo 0.
  const double squared = value * value;
  readback.rs_hi = static_cast<float>(squared);
  readback.rs_lo = static_cast<float>(squared - readback.rs_hi);
  readback.converged = converged;
  return readback;
}

// The n by n identity matrix with a constant right-hand side. Its norm |b| is rhs_value times
// sqrt(n), the starting residual that several tests below count on.
CsrSystem identity(uint32_t n, double rhs_value = 1.0) {
  CsrSystem system;
  system.n = n;
  for (uint32_t i = 0; i < n; ++i) {
    system.values.push_back(1.0);
    system.col_idx.push_back(i);
    system.row_ptr.push_back(i);
    system.rhs.push_back(rhs_value);
  }
  system.row_ptr.push_back(n);
  return system;
}

// The placeholder for a solution lets a comparison with an expected error fail with readable
// output, where std::get would throw.
std::string error_of(const std::variant<std::vector<double>, std::string>& result) {
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "<solution>";
}

// The repeated read-back never sets the flag and never grows, so only the iteration limit ends the
// loop. Limits of 499 and 500 lie at the edge of one full batch: the first gives a single short
// batch, the second must not be followed by an empty one.
TEST(CgDriver, BatchesOfFiveHundredUpToTheLimit) {
  struct Case {
    uint32_t n;
    uint32_t max_iter;
    std::vector<uint32_t> batches;
  };
  const Case cases[] = {
      {100, 0, {500, 500, 200}},   // 2n + 1000 = 1200
      {10, 0, {500, 500, 20}},     // 1020
      {100, 1200, {500, 500, 200}},
      {100, 499, {499}},
      {100, 500, {500}},
  };
  for (const auto& c : cases) {
    Script script;
    script.batches = {norm(0.5)};
    const auto result = solve_sparse_cg(identity(c.n), c.max_iter, 1e-10, factory_for(script));
    EXPECT_EQ(script.batch_sizes, c.batches) << "n " << c.n << " max_iter " << c.max_iter;
    // The message names the effective limit, not the argument: max_iter 0 with n = 100 reports
    // 1200.
    EXPECT_EQ(error_of(result), "GPU solver did not converge within " +
                                    std::to_string(effective_iteration_limit(c.max_iter, c.n)) + " iterations");
  }
}

// With n = 3 the limit is 1006, so without the flag a third batch of 6 would follow. The scripted
// x of 2.5 is not the solution of this system, whose entries are 1; getting it back shows that the
// answer is what read_solution delivered.
TEST(CgDriver, ConvergedBatchEndsTheLoopAndReadsX) {
  Script script;
  script.batches = {norm(0.5), norm(1e-12, 1)};
  script.solution.x = std::vector<double>(3, 2.5);
  const auto result = solve_sparse_cg(identity(3), 0, 1e-10, factory_for(script));
  ASSERT_TRUE(std::holds_alternative<std::vector<double>>(result)) << error_of(result);
  EXPECT_EQ(std::get<std::vector<double>>(result), std::vector<double>(3, 2.5));
  EXPECT_EQ(script.batch_sizes, (std::vector<uint32_t>{500, 500}));
}

// In the first case 11 b is above 10 b, 121 b above 110 b, 1331 b above 1210 b and 14641 b above
// 13310 b, so the fourth batch brings the fourth growth in a row. In the third case the repeated
// 1331 b clears the count, and batches 5 to 8 make up the four.
TEST(CgDriver, FourthConsecutiveGrowthFails) {
  // Start norm is |b| = sqrt(3); each growth is more than ten times the last.
  const double b = std::sqrt(3.0);
  struct Case {
    std::vector<double> norms;
    size_t batches_run;
    std::string error;
  };
  // The limit of 5000 iterations allows ten batches; the last norm repeats.
  const Case cases[] = {
      {{b * 11, b * 121, b * 1331, b * 14641}, 4, "GPU solver diverged (ds precision insufficient)"},
      // three growths, then one that is not, reset the count
      {{b * 11, b * 121, b * 1331, b * 1331, b * 14641, b * 161051, b * 1771561},
       10,
       "GPU solver did not converge within 5000 iterations"},
      {{b * 11, b * 121, b * 1331, b * 1331, b * 14641, b * 161051, b * 1771561, b * 19487171},
       8,
       "GPU solver diverged (ds precision insufficient)"},
      // exactly ten times is no growth
      {{b * 10, b * 100, b * 1000, b * 10000}, 10, "GPU solver did not converge within 5000 iterations"},
  };
  for (const auto& c : cases) {
    Script script;
    // The flag stays 0, so a case can end only by divergence or at the limit.
    for (double v : c.norms) script.batches.push_back(norm(v));
    const auto result = solve_sparse_cg(identity(3), 5000, 1e-10, factory_for(script));
    EXPECT_EQ(error_of(result), c.error);
    EXPECT_EQ(script.batch_sizes.size(), c.batches_run);
  }
}

// Three growths come first, then a read-back that holds both a NaN, an error by itself as
// NumericalBreakdown shows, and the converged flag. The flag wins and the solution is read.
TEST(CgDriver, FlagIsTestedBeforeDivergence) {
  Script script;
  BatchReadback nan_but_converged;
  nan_but_converged.rs_hi = std::numeric_limits<float>::quiet_NaN();
  nan_but_converged.converged = 1;
  script.batches = {norm(1e9), norm(1e12), norm(1e15), nan_but_converged};
  script.solution.x = {1.0, 1.0, 1.0};
  const auto result = solve_sparse_cg(identity(3), 5000, 1e-10, factory_for(script));
  EXPECT_EQ(script.batch_sizes.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<std::vector<double>>(result)) << error_of(result);
}

TEST(CgDriver, NumericalBreakdown) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A squared norm must be finite and not negative. The last pair has a valid hi part but sums to
  // -1, so the test has to look at the sum and not at hi alone.
  for (auto [hi, lo] : {std::pair{nan, 0.0f}, {-1.0f, 0.0f}, {inf, 0.0f}, {1.0f, -2.0f}}) {
    Script script;
    BatchReadback readback;
    readback.rs_hi = hi;
    readback.rs_lo = lo;
    script.batches = {readback};
    EXPECT_EQ(error_of(solve_sparse_cg(identity(3), 0, 1e-10, factory_for(script))),
              "GPU solver diverged (numerical breakdown)");
  }
}

// The script has no batches, so any solve that reached run_batch would read from an empty queue.
TEST(CgDriver, EarlyExitsTouchNoDevice) {
  Script script;
  EXPECT_EQ(std::get<std::vector<double>>(solve_sparse_cg(CsrSystem{}, 0, 0, factory_for(script))).size(), 0u);
  CsrSystem garbage;  // n = 0 whatever the arrays hold
  garbage.values = {1, 2, 3};
  garbage.row_ptr = {7};
  EXPECT_EQ(std::get<std::vector<double>>(solve_sparse_cg(garbage, 0, 0, factory_for(script))).size(), 0u);
  // For b = 0 the start x = 0 is already exact, and the driver returns n zeros.
  EXPECT_EQ(std::get<std::vector<double>>(solve_sparse_cg(identity(4, 0.0), 0, 0, factory_for(script))),
            std::vector<double>(4, 0.0));
  // |b| = 2e-11 is below the default tolerance that 0, -1 and NaN all mean.
  for (double tolerance : {0.0, -1.0, std::nan("")}) {
    // The residual of x = 0 is b itself, so a right-hand side within the tolerance is answered
    // with zeros.
    EXPECT_EQ(std::get<std::vector<double>>(solve_sparse_cg(identity(4, 1e-11), 0, tolerance, factory_for(script))),
              std::vector<double>(4, 0.0));
  }
  // All solves above share this script, so one count covers them.
  EXPECT_EQ(script.factory_calls, 0);
}

TEST(CgDriver, TheEffectiveToleranceReachesTheDevice) {
  for (auto [given, expected] : {std::pair{0.0, 1e-10}, {-1.0, 1e-10}, {1e-6, 1e-6}}) {
    float scalars[8] = {};
    // Stands in for the device: it keeps the initial scalars and returns an error text, which ends
    // the solve at that point.
    DeviceFactory capture = [&](const UploadData& upload) -> std::variant<std::unique_ptr<CgDevice>, std::string> {
      std::copy(std::begin(upload.scalars), std::end(upload.scalars), scalars);
      return std::string("stop");
    };
    EXPECT_EQ(error_of(solve_sparse_cg(identity(4), 0, given, capture)), "stop");
    // Scalars 0 and 1 hold the starting r·r as a pair: four entries of 1 give 4, which a float
    // holds exactly.
    EXPECT_EQ(scalars[0] + double{scalars[1]}, 4.0);
    // Scalars 6 and 7 hold the squared tolerance, 1e-20 for the default. The pair rounds it, so
    // the bound is relative.
    EXPECT_NEAR(scalars[6] + double{scalars[7]}, expected * expected, expected * expected * 1e-12);
  }
}

TEST(CgDriver, MalformedSystemsAreRefusedBeforeUpload) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*spoil)(CsrSystem&);
    std::string error;
  };
  // Each entry breaks one thing in identity(3), whose rowPtr is 0, 1, 2, 3 and colIdx 0, 1, 2. For
  // "rowPtr order" the array becomes 0, 1, 0, 3, so row 1 would run from 1 back to 0.
  const Case cases[] = {
      {"short rhs", [](CsrSystem& s) { s.rhs.pop_back(); },
       "Right-hand side has 2 entries but the system has 3 unknowns"},
      {"short rowPtr", [](CsrSystem& s) { s.row_ptr.pop_back(); },
       "Invalid matrix: rowPtr has 3 entries, expected n + 1 = 4"},
      {"rowPtr start", [](CsrSystem& s) { s.row_ptr[0] = 1; }, "Invalid matrix: rowPtr does not start at 0"},
      {"rowPtr order", [](CsrSystem& s) { s.row_ptr[2] = 0; }, "Invalid matrix: rowPtr decreases at row 1"},
      {"rowPtr end", [](CsrSystem& s) { s.row_ptr[3] = 2; }, "Invalid matrix: rowPtr ends at 2 but there are 3 values"},
      {"colIdx length", [](CsrSystem& s) { s.col_idx.pop_back(); },
       "Invalid matrix: colIdx has 2 entries but there are 3 values"},
      {"column range", [](CsrSystem& s) { s.col_idx[1] = 3; },
       "Invalid matrix: column index 3 at position 1 is not below n = 3"},
  };
  for (const auto& c : cases) {
    Script script;
    CsrSystem system = identity(3);
    c.spoil(system);
    EXPECT_EQ(error_of(solve_sparse_cg(system, 0, 0, factory_for(script))), c.error) << c.what;
    // The right-hand side is not zero, so the early exit plays no part here: the refusal itself
    // comes before the factory call.
    EXPECT_EQ(script.factory_calls, 0) << c.what;
  }
}

TEST(CgDriver, ReadbackAndDeviceErrorTexts) {
  const MapResult closed{MapStatus::Closed, {}};
  const MapResult failed{MapStatus::Failed, "buffer lost"};
  struct Case {
    const char* what;
    // The two map results are passed in because a lambda that captured them would not convert to a
    // function pointer.
    void (*arrange)(Script&, MapResult, MapResult);
    std::string error;
  };
  const Case cases[] = {
      {"scalars closed", [](Script& s, MapResult c, MapResult) { s.batches.front().scalars = c; },
       "GPU readback channel closed"},
      {"scalars failed", [](Script& s, MapResult, MapResult f) { s.batches.front().scalars = f; },
       "Failed to map scalars buffer: buffer lost"},
      {"flag closed", [](Script& s, MapResult c, MapResult) { s.batches.front().flag = c; },
       "GPU readback channel closed"},
      {"flag failed", [](Script& s, MapResult, MapResult f) { s.batches.front().flag = f; },
       "Failed to map converged buffer: buffer lost"},
      {"x closed", [](Script& s, MapResult c, MapResult) { s.solution.map = c; }, "GPU readback channel closed"},
      {"x failed", [](Script& s, MapResult, MapResult f) { s.solution.map = f; },
       "Failed to map x buffer: buffer lost"},
      {"device lost", [](Script& s, MapResult, MapResult) { s.error_after_batch = "GPU device lost: gone"; },
       "GPU device lost: gone"},
      {"non-finite x", [](Script& s, MapResult, MapResult) { s.solution.x[1] = std::nan(""); },
       "GPU solver produced non-finite values"},
  };
  for (const auto& c : cases) {
    Script script;
    // A run that would succeed at its first batch. The flag remains set in the cases that spoil a
    // batch, so their errors must take precedence over convergence.
    script.batches = {norm(1e-12, 1)};
    script.solution.x = {1.0, 2.0, 3.0};
    // Runs last, to spoil one part of the good script.
    c.arrange(script, closed, failed);
    EXPECT_EQ(error_of(solve_sparse_cg(identity(3), 0, 0, factory_for(script))), c.error) << c.what;
  }
}

// The right-hand side is nonzero and the matrix valid, so the solve gets as far as the factory,
// and its text must come back unchanged.
TEST(CgDriver, FactoryErrorsPassThrough) {
  DeviceFactory none = [](const UploadData&) -> std::variant<std::unique_ptr<CgDevice>, std::string> {
    return std::string("No GPU adapter available");
  };
  EXPECT_EQ(error_of(solve_sparse_cg(identity(3), 0, 0, none)), "No GPU adapter available");
}

// A longer right-hand side is accepted, while a shorter one is refused. Three unknowns give 6
// floats; 8 would mean that the extra 99 was uploaded.
TEST(CgDriver, UploadTakesTheFirstNEntriesOfALongerRhs) {
  CsrSystem system = identity(3);
  system.rhs.push_back(99.0);
  size_t rhs_floats = 0;
  uint32_t workgroups = 0;
  DeviceFactory capture = [&](const UploadData& upload) -> std::variant<std::unique_ptr<CgDevice>, std::string> {
    rhs_floats = upload.rhs_ds.size();
    workgroups = upload.num_workgroups;
    return std::string("stop");
  };
  solve_sparse_cg(system, 0, 0, capture);
  EXPECT_EQ(rhs_floats, 6u);
  EXPECT_EQ(workgroups, 1u);
}

}  // namespace
}  // namespace vandrel::gpu

#include "webgpu_library.h"

namespace vandrel::gpu {
namespace {

// This process never loads the real library, so the missing one is what it sees.
TEST(GpuLibrary, AMissingLibraryIsAnErrorTextNotACrash) {
  set_webgpu_library_path("/nonexistent/libwebgpu_wrapper.so");
  const auto answer = check_gpu();
  ASSERT_TRUE(std::holds_alternative<std::string>(answer));
  // rfind with position 0 tests for a prefix; the text after it is left open.
  EXPECT_EQ(std::get<std::string>(answer).rfind("GPU library unavailable: ", 0), 0u);
  // This solve needs a device and meets the same error as check_gpu.
  EXPECT_EQ(error_of(solve_gpu(identity(3), 0, 0)).rfind("GPU library unavailable: ", 0), 0u);
  // A zero right-hand side is answered before the factory is called, so it succeeds even without
  // the library.
  EXPECT_EQ(std::get<std::vector<double>>(solve_gpu(identity(3, 0.0), 0, 0)), std::vector<double>(3, 0.0));
}

}  // namespace
}  // namespace vandrel::gpu
