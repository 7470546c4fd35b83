/*
 * Wraps Dawn's callback-driven C API in blocking calls and owned handles. Set-up goes in two
 * steps, an instance with its adapter and then a device with its queue, both kept in a Gpu that
 * the later calls take. Asynchronous requests hand heap-allocated state to a callback that frees
 * it, while the caller pumps the instance's events until the answer arrives or the wait limit
 * passes. Reading a buffer back follows a fixed order: submit the copy, request_map, wait_for,
 * receive, and read_mapped if the status is Ok. Buffer, pipeline and submission calls return no
 * error of their own; such errors reach the device's callbacks.
 */
#include "dawn_objects.h"

#include "kernels.h"
#include "webgpu_library.h"

namespace vandrel::gpu::dawn {
namespace {

// Takes over the MapSender allocated in request_map and deletes it on return. The value is sent
// before that, so the sender's destructor does not mark the channel closed.
void map_result_callback(uint32_t status, wgpu::StringView message, void* sender, void*) {
  std::unique_ptr<MapSender> owned(static_cast<MapSender*>(sender));
  if (status == wgpu::kRequestStatusSuccess) {
    owned->send({MapStatus::Ok, {}});
  } else {
    // A failure without a message still gets a text: status 3 becomes "mapping status 3".
    std::string text = to_string(message);
    owned->send({MapStatus::Failed, text.empty() ? "mapping status " + std::to_string(status) : text});
  }
}

// Blocks until the adapter request is answered; a refusal and a timeout both give nullopt. The
// returned handle carries a reference that the caller must release.
std::optional<wgpu::Adapter> request_adapter(const Gpu& gpu, uint32_t backend, uint32_t feature_level) {
  wgpu::RequestAdapterOptions options;
  options.feature_level = feature_level;
  options.power_preference = wgpu::kPowerPreferenceHighPerformance;
  options.backend_type = backend;
  struct Answer {
    bool done = false;
    wgpu::Adapter adapter = nullptr;
  };
  // Shared with the callback, which may still run at instance release if the wait gives up.
  auto answer = std::make_shared<Answer>();
  wgpu::CallbackInfo<wgpu::RequestAdapterCallback> callback;
  callback.callback = [](uint32_t status, wgpu::Adapter adapter, wgpu::StringView, void* out, void*) {
    // Owns the heap-allocated shared_ptr passed as userdata, so the callback's share of the answer
    // ends when it returns.
    std::unique_ptr<std::shared_ptr<Answer>> result(static_cast<std::shared_ptr<Answer>*>(out));
    (*result)->done = true;
    if (status == wgpu::kRequestStatusSuccess) (*result)->adapter = adapter;
  };
  callback.userdata1 = new std::shared_ptr<Answer>(answer);
  gpu.api->InstanceRequestAdapter(gpu.instance.get(), &options, callback);
  if (!gpu.wait([&] { return answer->done; }) || answer->adapter == nullptr) return std::nullopt;
  return answer->adapter;
}

// An adapter whose information cannot be read counts as Null, which makes open_adapter skip it.
uint32_t adapter_backend(const wgpu::Api& api, wgpu::Adapter adapter) {
  wgpu::AdapterInfo info;
  if (api.AdapterGetInfo(adapter, &info) != wgpu::kRequestStatusSuccess) return wgpu::kBackendNull;
  // Saved before the call that frees the contents of info.
  const uint32_t backend = info.backend_type;
  api.AdapterInfoFreeMembers(info);
  return backend;
}

}  // namespace

// Vulkan first, then OpenGL ES at the compatibility feature level. Dawn's Null
// back-end answers every call with success and garbage, so it never counts.
std::variant<Gpu, std::string> open_adapter() {
  auto loaded = load_webgpu();
  if (auto* error = std::get_if<std::string>(&loaded)) return *error;
  Gpu gpu;
  gpu.api = std::get<const wgpu::Api*>(loaded);
  gpu.instance = Ref<wgpu::Instance>(gpu.api->CreateInstance(nullptr), gpu.api->InstanceRelease);
  if (!gpu.instance) return std::string("No GPU adapter available");
  const std::pair<uint32_t, uint32_t> choices[] = {
      {wgpu::kBackendVulkan, wgpu::kFeatureLevelCore},
      {wgpu::kBackendOpenGLES, wgpu::kFeatureLevelCompatibility},
  };
  // A back-end that gives no adapter is passed over, so a machine without Vulkan still gets its
  // chance with OpenGL ES.
  for (auto [backend, level] : choices) {
    auto adapter = request_adapter(gpu, backend, level);
    if (!adapter) continue;
    // Ownership is taken before the Null test, so a rejected adapter is released by the continue.
    Ref<wgpu::Adapter> owned(*adapter, gpu.api->AdapterRelease);
    if (adapter_backend(*gpu.api, owned.get()) == wgpu::kBackendNull) continue;
    gpu.adapter = std::move(owned);
    return gpu;
  }
  return std::string("No GPU adapter available");
}

// Needs the adapter set by open_adapter and fills in the device and queue; nullopt means success.
// On an error both stay empty.
std::optional<std::string> open_device(Gpu& gpu) {
  const wgpu::Api& api = *gpu.api;
  wgpu::Limits supported;
  if (api.AdapterGetLimits(gpu.adapter.get(), &supported) != wgpu::kRequestStatusSuccess) {
    return "Failed to create GPU device: the adapter's limits are unreadable";
  }
  // Tested before the request so that the user sees the adapter's own numbers: one that allows 128
  // invocations is refused here, because the kernels use workgroups of 256.
  if (supported.max_compute_invocations_per_workgroup < kWorkgroupSize ||
      supported.max_compute_workgroup_size_x < kWorkgroupSize ||
      supported.max_storage_buffers_per_shader_stage < kStorageBuffersNeeded) {
    // The closing 256 and 5 are written out by hand and have to follow kWorkgroupSize and
    // kStorageBuffersNeeded if those change.
    return "Failed to create GPU device: the adapter allows " +
           std::to_string(supported.max_compute_invocations_per_workgroup) + " invocations per workgroup and " +
           std::to_string(supported.max_storage_buffers_per_shader_stage) +
           " storage buffers per stage; the solver needs 256 and 5";
  }
  // The compatibility defaults are below what the kernels need; raise exactly
  // those, and take the adapter's full buffer sizes so large systems fit.
  wgpu::Limits required;
  // A WebGPU device gets the limits that were requested, not all that the adapter supports. The
  // largest bind groups, those for spmv and update_xr, hold five storage buffers. The limit on
  // workgroups per dimension is not raised here, so check_device_limits reads it back from the
  // device.
  required.max_compute_invocations_per_workgroup = kWorkgroupSize;
  required.max_compute_workgroup_size_x = kWorkgroupSize;
  required.max_storage_buffers_per_shader_stage = kStorageBuffersNeeded;
  required.max_storage_buffer_binding_size = supported.max_storage_buffer_binding_size;
  required.max_buffer_size = supported.max_buffer_size;

  wgpu::DeviceDescriptor descriptor;
  descriptor.required_limits = &required;
  // The callbacks keep the raw address of the events. It stays valid when the Gpu is moved,
  // because the events live on the heap and only their unique_ptr moves.
  descriptor.device_lost_callback_info.callback = &DeviceEvents::on_lost;
  descriptor.device_lost_callback_info.userdata1 = gpu.events.get();
  descriptor.uncaptured_error_callback_info.callback = &DeviceEvents::on_uncaptured;
  descriptor.uncaptured_error_callback_info.userdata1 = gpu.events.get();

  struct Answer {
    bool done = false;
    wgpu::Device device = nullptr;
    std::string message;
  };
  auto answer = std::make_shared<Answer>();
  wgpu::CallbackInfo<wgpu::RequestDeviceCallback> callback;
  callback.callback = [](uint32_t status, wgpu::Device device, wgpu::StringView message, void* out, void*) {
    std::unique_ptr<std::shared_ptr<Answer>> result(static_cast<std::shared_ptr<Answer>*>(out));
    (*result)->done = true;
    // The message is valid only during the callback, so it is copied into the answer.
    if (status == wgpu::kRequestStatusSuccess) {
      (*result)->device = device;
    } else {
      (*result)->message = to_string(message);
    }
  };
  callback.userdata1 = new std::shared_ptr<Answer>(answer);
  api.AdapterRequestDevice(gpu.adapter.get(), &descriptor, callback);
  // Waiting comes first, since a null device means refusal only once the callback has run.
  if (!gpu.wait([&] { return answer->done; })) return "Failed to create GPU device: no answer from the adapter";
  if (answer->device == nullptr) return "Failed to create GPU device: " + answer->message;
  gpu.device = Ref<wgpu::Device>(answer->device, api.DeviceRelease);
  gpu.queue = Ref<wgpu::Queue>(api.DeviceGetQueue(gpu.device.get()), api.QueueRelease);
  return std::nullopt;
}

// The size is stored with the handle because bind groups and mappings later cover the whole
// buffer.
OwnedBuffer create_buffer(const Gpu& gpu, uint64_t size, uint64_t usage) {
  wgpu::BufferDescriptor descriptor;
  descriptor.usage = usage;
  descriptor.size = size;
  return OwnedBuffer(gpu.api, gpu.api->DeviceCreateBuffer(gpu.device.get(), &descriptor), size);
}



// Compiles one kernel into a pipeline. The descriptor names no layout, so WebGPU derives one from
// the kernel's bindings; a bind group made from it fits this pipeline only.
Pipeline create_pipeline(const Gpu& gpu, std::string_view kernel) {
  const wgpu::Api& api = *gpu.api;
  // view_of borrows the characters, so code and entry are named variables that live until the
  // create calls have read them.
  const std::string code = kernel_text(kernel);
  wgpu::ShaderSourceWGSL source;
  source.code = view_of(code);
  wgpu::ShaderModuleDescriptor module_descriptor;
  // WGSL text is passed as a chained extension of the module descriptor, so source must outlive
  // the call as well.
  module_descriptor.next_in_chain = &source.chain;
  Ref<wgpu::ShaderModule> module(api.DeviceCreateShaderModule(gpu.device.get(), &module_descriptor),
                                 api.ShaderModuleRelease);
  const std::string entry = "main";
  wgpu::ComputePipelineDescriptor descriptor;
  descriptor.compute.module = module.get();
  descriptor.compute.entry_point = view_of(entry);
  Pipeline result;
  result.pipeline =
      Ref<wgpu::ComputePipeline>(api.DeviceCreateComputePipeline(gpu.device.get(), &descriptor),
                                 api.ComputePipelineRelease);
  // Index 0 is the group that record_pass sets; the kernel's buffers must all be in it.
  result.layout = Ref<wgpu::BindGroupLayout>(api.ComputePipelineGetBindGroupLayout(result.pipeline.get(), 0),
                                             api.BindGroupLayoutRelease);
  return result;
}

// Numbers the buffers by their place in the list: {&p_, &ap_, &partials_} gives bindings 0, 1 and
// 2. A derived layout holds just the bindings the kernel uses, so the list must match them
// exactly.
Ref<wgpu::BindGroup> create_bind_group(const Gpu& gpu, const Pipeline& pipeline,
                                       std::initializer_list<const OwnedBuffer*> buffers) {
  std::vector<wgpu::BindGroupEntry> entries;
  uint32_t binding = 0;
  for (const OwnedBuffer* buffer : buffers) {
    wgpu::BindGroupEntry entry;
    entry.binding = binding++;
    entry.buffer = buffer->get();
    entry.size = buffer->size();
    entries.push_back(entry);
  }
  wgpu::BindGroupDescriptor descriptor;
  descriptor.layout = pipeline.layout.get();
  descriptor.entry_count = entries.size();
  // Taken after the loop, because push_back may move the entries to new storage.
  descriptor.entries = entries.data();
  return Ref<wgpu::BindGroup>(gpu.api->DeviceCreateBindGroup(gpu.device.get(), &descriptor),
                              gpu.api->BindGroupRelease);
}

// Records one dispatch in a pass of its own; nothing runs until the encoder is submitted.
void record_pass(const Gpu& gpu, wgpu::CommandEncoder encoder, const Pipeline& pipeline,
                 const Ref<wgpu::BindGroup>& group, uint32_t workgroups) {
  const wgpu::Api& api = *gpu.api;
  Ref<wgpu::ComputePassEncoder> pass(api.CommandEncoderBeginComputePass(encoder, nullptr),
                                     api.ComputePassEncoderRelease);
  api.ComputePassEncoderSetPipeline(pass.get(), pipeline.pipeline.get());
  api.ComputePassEncoderSetBindGroup(pass.get(), 0, group.get(), 0, nullptr);
  api.ComputePassEncoderDispatchWorkgroups(pass.get(), workgroups, 1, 1);
  // The pass must end before the encoder can begin another pass, record a copy or be finished.
  api.ComputePassEncoderEnd(pass.get());
}

// Takes the encoder by value because finishing it ends recording. It returns without waiting for
// the GPU; a mapping requested afterwards completes only once this work is done, which is how
// callers synchronise.
void submit(const Gpu& gpu, Ref<wgpu::CommandEncoder> encoder) {
  const wgpu::Api& api = *gpu.api;
  Ref<wgpu::CommandBuffer> commands(api.CommandEncoderFinish(encoder.get(), nullptr), api.CommandBufferRelease);
  const wgpu::CommandBuffer list[] = {commands.get()};
  api.QueueSubmit(gpu.queue.get(), 1, list);
}

Ref<wgpu::CommandEncoder> create_encoder(const Gpu& gpu) {
  return Ref<wgpu::CommandEncoder>(gpu.api->DeviceCreateCommandEncoder(gpu.device.get(), nullptr),
                                   gpu.api->CommandEncoderRelease);
}

// The buffer must be unmapped when this is called, and stays mapped after success until
// read_mapped unmaps it.
std::shared_ptr<MapChannel> request_map(const Gpu& gpu, const OwnedBuffer& buffer) {
  auto channel = std::make_shared<MapChannel>();
  wgpu::CallbackInfo<wgpu::BufferMapCallback> callback;
  callback.callback = &map_result_callback;
  // The callback becomes the owner of this sender, while the channel is shared with the caller and
  // outlives whichever side finishes first.
  callback.userdata1 = new MapSender(channel);
  gpu.api->BufferMapAsync(buffer.get(), wgpu::kMapModeRead, 0, buffer.size(), callback);
  return channel;
}

// Waits until every channel has a result or is closed; a wait that times out
// leaves the channel open, which reads as closed.
MapResult receive(const std::shared_ptr<MapChannel>& channel) {
  // Does not wait itself, so it belongs after wait_for. It copies the value and leaves the channel
  // as it was.
  if (channel->value) return *channel->value;
  return {MapStatus::Closed, {}};
}

// The result of the wait is ignored on purpose: after a timeout, receive reports Closed for a
// channel still without a value.
void wait_for(const Gpu& gpu, std::initializer_list<std::shared_ptr<MapChannel>> channels) {
  gpu.wait([&] {
    // A failed mapping counts as an answer too, so one Ok and one Failed end the wait.
    for (const auto& channel : channels) {
      if (!channel->value && !channel->closed) return false;
    }
    return true;
  });
}

}  // namespace vandrel::gpu::dawn
