/*
 * Runs conjugate-gradient iterations as compute passes over buffers that stay on the GPU for the
 * whole solve. Creation opens an adapter and a device, compares the upload with the device's
 * limits, runs the self-test, and then builds the buffers, pipelines and bind groups. A batch
 * advances the state left by the one before it and brings back the scalars and the converged flag;
 * the solution is copied out when asked for. A failed mapping is reported in the read-back itself,
 * while errors from the device's callbacks collect in the Gpu's event record and come out through
 * device_error.
 */
#include "dawn_device.h"

#include "dawn_objects.h"
#include "double_single.h"

namespace vandrel::gpu {
namespace {

using namespace dawn;

std::optional<std::string> check_device_limits(const Gpu& gpu, const UploadData& upload) {
  wgpu::Limits limits;
  if (gpu.api->DeviceGetLimits(gpu.device.get(), &limits) != wgpu::kRequestStatusSuccess) {
    return "Failed to create GPU device: the device's limits are unreadable";
  }
  // A vector of n double-single entries takes 8 bytes per row. With n = 1,000,000 that is
  // 8,000,000 bytes, but values_ds with 10,000,000 floats needs 40,000,000 and decides the result.
  const uint64_t largest = std::max<uint64_t>({upload.values_ds.size() * sizeof(float),
                                               upload.col_idx.size() * sizeof(uint32_t),
                                               upload.row_ptr.size() * sizeof(uint32_t),
                                               uint64_t{upload.n} * 8});
  // Buffers are bound at their full size, so the binding limit and the buffer limit both apply and
  // the smaller one counts.
  const uint64_t allowed = std::min(limits.max_storage_buffer_binding_size, limits.max_buffer_size);
  if (largest > allowed) {
    return "System too large for the GPU: a buffer of " + std::to_string(largest) +
           " bytes exceeds the device's limit of " + std::to_string(allowed);
  }
  // record_pass dispatches along x alone, so the whole count has to fit one dimension: with a
  // limit of 65535, 65535 workgroups pass and 65536 are refused.
  if (upload.num_workgroups > limits.max_compute_workgroups_per_dimension) {
    return "System too large for the GPU: " + std::to_string(upload.num_workgroups) +
           " workgroups exceed the device's limit of " + std::to_string(limits.max_compute_workgroups_per_dimension);
  }
  return std::nullopt;
}

class DawnCgDevice final : public CgDevice {
 public:
  // The solve starts from x = 0, so the first residual is the right-hand side itself and the first
  // search direction equals it; r_ and p_ are therefore both filled from rhs_ds. The parameter gpu
  // is moved from here, so the body must use gpu_.
  DawnCgDevice(Gpu gpu, const UploadData& upload) : gpu_(std::move(gpu)), n_(upload.n), num_wg_(upload.num_workgroups) {
    const std::vector<float> zeros(2 * size_t{n_}, 0.0f);
    values_ = create_storage(gpu_, upload.values_ds);
    col_idx_ = create_storage(gpu_, upload.col_idx);
    row_ptr_ = create_storage(gpu_, upload.row_ptr);
    x_ = create_storage(gpu_, zeros, wgpu::kBufferUsageCopySrc);
    r_ = create_storage(gpu_, upload.rhs_ds);
    p_ = create_storage(gpu_, upload.rhs_ds);
    ap_ = create_storage(gpu_, zeros);
    scalars_ = create_storage(gpu_, std::vector<float>(upload.scalars, upload.scalars + 8), wgpu::kBufferUsageCopySrc);
    // Two floats per workgroup, so 4 workgroups give 8 floats. Both dot bind groups and the reduce
    // step share this buffer.
    partials_ = create_storage(gpu_, std::vector<float>(2 * size_t{num_wg_}, 0.0f));
    converged_ = create_storage(gpu_, std::vector<uint32_t>{0}, wgpu::kBufferUsageCopySrc);
    // WebGPU lets a MapRead buffer be combined with CopyDst but not with Storage, so results are
    // copied into separate buffers before the CPU reads them.
    const uint64_t map_usage = wgpu::kBufferUsageMapRead | wgpu::kBufferUsageCopyDst;
    scalars_readback_ = create_buffer(gpu_, 32, map_usage);
    flag_readback_ = create_buffer(gpu_, 4, map_usage);

    spmv_ = create_pipeline(gpu_, "spmv");
    dot_ = create_pipeline(gpu_, "dot");
    reduce_ = create_pipeline(gpu_, "reduce");
    alpha_ = create_pipeline(gpu_, "alpha");
    update_xr_ = create_pipeline(gpu_, "update_xr");
    beta_ = create_pipeline(gpu_, "beta");
    update_p_ = create_pipeline(gpu_, "update_p");

    // Position in each list becomes the binding number, so the order must match the kernel's
    // declarations.
    spmv_group_ = create_bind_group(gpu_, spmv_, {&values_, &col_idx_, &row_ptr_, &p_, &ap_});
    dot_p_ap_group_ = create_bind_group(gpu_, dot_, {&p_, &ap_, &partials_});
    reduce_group_ = create_bind_group(gpu_, reduce_, {&partials_});
    alpha_group_ = create_bind_group(gpu_, alpha_, {&scalars_, &partials_});
    update_xr_group_ = create_bind_group(gpu_, update_xr_, {&x_, &r_, &p_, &ap_, &scalars_});
    // The dot pipeline serves both products; binding r_ twice makes it compute r·r.
    dot_r_r_group_ = create_bind_group(gpu_, dot_, {&r_, &r_, &partials_});
    beta_group_ = create_bind_group(gpu_, beta_, {&scalars_, &partials_, &converged_});
    update_p_group_ = create_bind_group(gpu_, update_p_, {&p_, &r_, &scalars_});
    // Gives pending callbacks a chance to run, so that errors from the calls above can be seen by
    // the device_error check after construction.
    gpu_.api->InstanceProcessEvents(gpu_.instance.get());
  }

  // Records all iterations into one command buffer, so the CPU takes no part between them: 500
  // iterations become 4500 passes. Since x, r, p and the scalars stay in place, a second batch
  // carries on where the first stopped.
  BatchReadback run_batch(uint32_t iterations) override {
    auto encoder = create_encoder(gpu_);
    for (uint32_t it = 0; it < iterations; ++it) {
      // The order is the algorithm's: A·p, then p·Ap and alpha, then x and r, then r·r and beta,
      // then p. The second dot product reuses partials_, so alpha has to run before it.
      record_pass(gpu_, encoder.get(), spmv_, spmv_group_, num_wg_);
      record_pass(gpu_, encoder.get(), dot_, dot_p_ap_group_, num_wg_);
      record_pass(gpu_, encoder.get(), reduce_, reduce_group_, 1);
      record_pass(gpu_, encoder.get(), alpha_, alpha_group_, 1);
      record_pass(gpu_, encoder.get(), update_xr_, update_xr_group_, num_wg_);
      record_pass(gpu_, encoder.get(), dot_, dot_r_r_group_, num_wg_);
      record_pass(gpu_, encoder.get(), reduce_, reduce_group_, 1);
      record_pass(gpu_, encoder.get(), beta_, beta_group_, 1);
      record_pass(gpu_, encoder.get(), update_p_, update_p_group_, num_wg_);
    }
    const wgpu::Api& api = *gpu_.api;
    // Recorded after the last pass in the same command buffer, so the copies hold the state at the
    // end of the batch.
    api.CommandEncoderCopyBufferToBuffer(encoder.get(), scalars_.get(), 0, scalars_readback_.get(), 0, 32);
    api.CommandEncoderCopyBufferToBuffer(encoder.get(), converged_.get(), 0, flag_readback_.get(), 0, 4);
    submit(gpu_, std::move(encoder));

    // Both mappings are requested before waiting, so a single wait covers them.
    auto scalars_channel = request_map(gpu_, scalars_readback_);
    auto flag_channel = request_map(gpu_, flag_readback_);
    wait_for(gpu_, {scalars_channel, flag_channel});
    BatchReadback readback;
    readback.scalars = receive(scalars_channel);
    readback.flag = receive(flag_channel);
    // The range is readable only after a successful mapping. read_mapped also unmaps, which the
    // next batch needs before it can copy into this buffer again.
    if (readback.scalars.status == MapStatus::Ok) {
      const auto scalars = read_mapped<float>(gpu_, scalars_readback_, 8);
      readback.rs_hi = scalars[0];
      readback.rs_lo = scalars[1];
    }
    if (readback.flag.status == MapStatus::Ok) readback.converged = read_mapped<uint32_t>(gpu_, flag_readback_, 1)[0];
    return readback;
  }

  // Copies x through a temporary buffer of 8 bytes per row: n = 3 gives 24 bytes, read as 6 floats
  // and joined into 3 doubles. If the mapping fails, x stays empty and the map status says why.
  SolutionReadback read_solution() override {
    OwnedBuffer readback =
        create_buffer(gpu_, uint64_t{n_} * 8, wgpu::kBufferUsageMapRead | wgpu::kBufferUsageCopyDst);
    auto encoder = create_encoder(gpu_);
    gpu_.api->CommandEncoderCopyBufferToBuffer(encoder.get(), x_.get(), 0, readback.get(), 0, readback.size());
    submit(gpu_, std::move(encoder));
    auto channel = request_map(gpu_, readback);
    wait_for(gpu_, {channel});
    SolutionReadback solution;
    solution.map = receive(channel);
    if (solution.map.status == MapStatus::Ok) {
      const auto pairs = read_mapped<float>(gpu_, readback, 2 * size_t{n_});
      solution.x = from_double_single(pairs.data(), n_);
    }
    return solution;
  }

  std::optional<std::string> device_error() override { return gpu_.events->error; }

 private:
  // Declared first and so destroyed last: the buffers, pipelines and bind groups below are
  // released while the device still exists.
  Gpu gpu_;
  uint32_t n_;
  uint32_t num_wg_;
  OwnedBuffer values_, col_idx_, row_ptr_, x_, r_, p_, ap_, scalars_, partials_, converged_;
  OwnedBuffer scalars_readback_, flag_readback_;
  Pipeline spmv_, dot_, reduce_, alpha_, update_xr_, beta_, update_p_;
  Ref<wgpu::BindGroup> spmv_group_, dot_p_ap_group_, reduce_group_, alpha_group_, update_xr_group_, dot_r_r_group_,
      beta_group_, update_p_group_;
};

}  // namespace

// Both OpenGL flavours share one name, and a type not listed, the Null back-end included, becomes
// "Empty".
std::string backend_name(uint32_t backend_type) {
  switch (backend_type) {
    case wgpu::kBackendVulkan: return "Vulkan";
    case wgpu::kBackendMetal: return "Metal";
    case wgpu::kBackendD3D12: return "Dx12";
    case wgpu::kBackendD3D11: return "Dx11";
    case wgpu::kBackendOpenGL:
    case wgpu::kBackendOpenGLES: return "Gl";
    case wgpu::kBackendWebGPU: return "BrowserWebGpu";
    default: return "Empty";
  }
}

// Opens an adapter but no device, so success does not mean that the solver's limits are met or
// that the self-test passes.
std::variant<AdapterInfo, std::string> probe_dawn_adapter() {
  auto opened = open_adapter();
  if (auto* error = std::get_if<std::string>(&opened)) return *error;
  Gpu& gpu = std::get<Gpu>(opened);
  wgpu::AdapterInfo info;
  if (gpu.api->AdapterGetInfo(gpu.adapter.get(), &info) != wgpu::kRequestStatusSuccess) {
    return std::string("No GPU adapter available");
  }
  AdapterInfo result;
  // Takes the first text that is not empty, from the most specific field to the least.
  for (auto field : {info.device, info.description, info.vendor}) {
    result.name = to_string(field);
    if (!result.name.empty()) break;
  }
  if (result.name.empty()) result.name = "Unknown GPU";
  result.backend = backend_name(info.backend_type);
  // The strings in info belong to the interface; they can be freed here because result already
  // holds its own copies.
  gpu.api->AdapterInfoFreeMembers(info);
  return result;
}

std::variant<std::unique_ptr<CgDevice>, std::string> create_dawn_device(const UploadData& upload) {
  auto opened = open_adapter();
  if (auto* error = std::get_if<std::string>(&opened)) return *error;
  Gpu gpu = std::move(std::get<Gpu>(opened));
  if (auto error = open_device(gpu)) return *error;
  // The limits can be read only once the device exists, and checking them before construction
  // avoids creating buffers that are too large.
  if (auto error = check_device_limits(gpu, upload)) return *error;
  if (auto error = run_self_test(gpu)) return *error;
  auto device = std::make_unique<DawnCgDevice>(std::move(gpu), upload);
  // WebGPU creation calls hand back objects even when they fail and report the error through a
  // callback, so construction is judged by the recorded error.
  if (auto error = device->device_error()) return *error;
  return std::unique_ptr<CgDevice>(std::move(device));
}

}  // namespace vandrel::gpu
