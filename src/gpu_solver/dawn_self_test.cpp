/*
 * Runs the "selftest" kernel on four operand pairs and compares what the GPU returns with the same
 * arithmetic done in doubles on the host. run_self_test uploads the operands as float pairs,
 * copies the results to a mappable buffer, waits for the map and hands the floats to
 * check_self_test. An empty optional means the check passed; a string is the error text.
 */
#include <cmath>

#include "dawn_objects.h"
#include "double_single.h"

namespace vandrel::gpu::dawn {
namespace {

// Error-free transformations and ds operations checked against 64-bit
// arithmetic. A compiler that folded the error terms gives lo parts of 0.
struct SelfTestCase {
  double a;
  double b;
};
// Two exact pairs (sum and product, 4 floats) and four ds results (8 floats).
constexpr size_t kSelfTestFloatsPerCase = 12;
constexpr SelfTestCase kSelfTestCases[] = {
    {3.14159265358979323846, 2.71828182845904523536},
    {1.0 / 3.0, 3.0000001},
    {273.15 + 1.0 / 7.0, 1e-3 * 1.41421356237309504880},
    {-0.123456789012345678, 98765.4321098765},
};

std::optional<std::string> check_self_test(const std::vector<float>& results) {
  const std::string failure = "GPU solver diverged (ds precision insufficient)";
  for (size_t k = 0; k < std::size(kSelfTestCases); ++k) {
    const auto a = to_double_single({kSelfTestCases[k].a});
    const auto b = to_double_single({kSelfTestCases[k].b});
    const double ah = a[0], bh = b[0];
    // The reference starts from what the pair carries, not from the table's double, so the loss in
    // splitting the operands is not counted against the GPU.
    const double av = ah + a[1], bv = bh + b[1];
    const float* r = &results[kSelfTestFloatsPerCase * k];
    const auto exact_pair = [](double value, const float* pair) {
      const auto hi = static_cast<float>(value);
      return pair[0] == hi && pair[1] == static_cast<float>(value - hi);
    };
    // Two 24-bit significands multiply to at most 48 bits, which a double holds exactly, so these
    // pairs are compared without a tolerance.
    if (!exact_pair(ah + bh, r) || !exact_pair(ah * bh, r + 2)) return failure;
    const double expected[] = {av + bv, av * bv, av / bv, av + av * bv};
    for (int op = 0; op < 4; ++op) {
      const double got = static_cast<double>(r[4 + 2 * op]) + r[5 + 2 * op];
      // Written as a negated <= so that a NaN result fails too.
      if (!(std::abs(got - expected[op]) <= 1e-12 * std::abs(expected[op]))) return failure;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> run_self_test(const Gpu& gpu) {
  std::vector<float> cases;
  for (const auto& c : kSelfTestCases) {
    for (float v : to_double_single({c.a, c.b})) cases.push_back(v);
  }
  const size_t result_floats = kSelfTestFloatsPerCase * std::size(kSelfTestCases);
  OwnedBuffer cases_buffer = create_storage(gpu, cases);
  OwnedBuffer results_buffer =
      create_storage(gpu, std::vector<float>(result_floats, 0.0f), wgpu::kBufferUsageCopySrc);
  // WebGPU lets a MapRead buffer be combined with CopyDst only, hence the separate copy target.
  OwnedBuffer readback = create_buffer(gpu, result_floats * sizeof(float),
                                       wgpu::kBufferUsageMapRead | wgpu::kBufferUsageCopyDst);
  Pipeline pipeline = create_pipeline(gpu, "selftest");
  Ref<wgpu::BindGroup> group = create_bind_group(gpu, pipeline, {&cases_buffer, &results_buffer});
  auto encoder = create_encoder(gpu);
  record_pass(gpu, encoder.get(), pipeline, group, static_cast<uint32_t>(std::size(kSelfTestCases)));
  gpu.api->CommandEncoderCopyBufferToBuffer(encoder.get(), results_buffer.get(), 0, readback.get(), 0,
                                            readback.size());
  submit(gpu, std::move(encoder));
  // Requested after the submit, because a buffer with a pending map may not be used by submitted
  // work.
  auto channel = request_map(gpu, readback);
  wait_for(gpu, {channel});
  if (gpu.events->error) return *gpu.events->error;
  const MapResult mapped = receive(channel);
  if (mapped.status == MapStatus::Closed) return std::string("GPU readback channel closed");
  if (mapped.status == MapStatus::Failed) return "Failed to map self-test buffer: " + mapped.message;
  return check_self_test(read_mapped<float>(gpu, readback, result_floats));
}

}  // namespace vandrel::gpu::dawn
