// The subset of the standard `wgpu*` C API that the solver calls, declared
// here from the documented layouts of the Dawn build we load at run time
// (libwebgpu_wrapper.so). Only what the solver needs; field order and widths
// follow that build exactly, x86-64 System V layout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vandrel::gpu::wgpu {

using Instance = struct InstanceImpl*;
using Adapter = struct AdapterImpl*;
using Device = struct DeviceImpl*;
using Queue = struct QueueImpl*;
using Buffer = struct BufferImpl*;
using ShaderModule = struct ShaderModuleImpl*;
using ComputePipeline = struct ComputePipelineImpl*;
using BindGroupLayout = struct BindGroupLayoutImpl*;
using BindGroup = struct BindGroupImpl*;
using PipelineLayout = struct PipelineLayoutImpl*;
using CommandEncoder = struct CommandEncoderImpl*;
using CommandBuffer = struct CommandBufferImpl*;
using ComputePassEncoder = struct ComputePassEncoderImpl*;

using Bool = uint32_t;
// As a length this means the data ends at a null character. Together with a null data pointer it
// means no string at all.
inline constexpr size_t kStrlen = SIZE_MAX;
// As a binding size this means everything from the offset to the end of the buffer.
inline constexpr uint64_t kWholeSize = UINT64_MAX;
// Marks a limit the caller makes no demand on. Zero would be a real value, so it cannot play that
// part.
inline constexpr uint32_t kLimitU32Undefined = UINT32_MAX;
inline constexpr uint64_t kLimitU64Undefined = UINT64_MAX;

// A default view is the absent string, and setting only data gives a null-terminated one. Views
// handed to callbacks may carry an explicit length instead, so readers must handle both forms. At
// 16 bytes it is passed by value in two registers.
struct StringView {
  const char* data = nullptr;
  size_t length = kStrlen;
};

// Identifies a pending asynchronous call. With the callback mode used here, completion is reported
// through the callback, so the id need not be kept.
struct Future {
  uint64_t id;
};

// Header of an extension struct. The library reads s_type to learn the real type behind the
// pointer, so a wrong tag makes it read the memory as something else.
struct ChainedStruct {
  const ChainedStruct* next = nullptr;
  uint32_t s_type = 0;
};

enum : uint32_t { kSTypeShaderSourceWGSL = 2 };
// Callbacks in this mode run while the program is inside InstanceProcessEvents. A caller waiting
// for a result must therefore keep calling it, or the callback may never arrive.
enum : uint32_t { kCallbackModeAllowProcessEvents = 2 };
enum : uint32_t { kFeatureLevelCompatibility = 1, kFeatureLevelCore = 2 };
enum : uint32_t { kPowerPreferenceHighPerformance = 2 };
enum : uint32_t {
  kBackendUndefined = 0,
  kBackendNull = 1,
  kBackendWebGPU = 2,
  kBackendD3D11 = 3,
  kBackendD3D12 = 4,
  kBackendMetal = 5,
  kBackendVulkan = 6,
  kBackendOpenGL = 7,
  kBackendOpenGLES = 8,
};
enum : uint32_t { kRequestStatusSuccess = 1 };  // adapter, device and map requests alike
enum : uint32_t {
  kErrorTypeNoError = 1,
  kErrorTypeValidation = 2,
  kErrorTypeOutOfMemory = 3,
  kErrorTypeInternal = 4,
  kErrorTypeUnknown = 5,
};
// These two reasons also occur in an ordinary shutdown, when the device is destroyed or the
// instance goes away, so a lost-device callback is not by itself a failure.
enum : uint32_t { kDeviceLostReasonDestroyed = 2, kDeviceLostReasonCallbackCancelled = 3 };

// Flags are combined by OR: storage with copy source is 128 + 4 = 132. WebGPU lets map-read be
// combined only with copy destination, so results in a storage buffer must first be copied to a
// separate buffer before the CPU can read them.
inline constexpr uint64_t kBufferUsageMapRead = 1u << 0;
inline constexpr uint64_t kBufferUsageCopySrc = 1u << 2;
inline constexpr uint64_t kBufferUsageCopyDst = 1u << 3;
inline constexpr uint64_t kBufferUsageStorage = 1u << 7;
inline constexpr uint64_t kMapModeRead = 1u << 0;

using RequestAdapterCallback = void (*)(uint32_t status, Adapter adapter, StringView message, void* userdata1,
                                        void* userdata2);
using RequestDeviceCallback = void (*)(uint32_t status, Device device, StringView message, void* userdata1,
                                       void* userdata2);
using BufferMapCallback = void (*)(uint32_t status, StringView message, void* userdata1, void* userdata2);
using UncapturedErrorCallback = void (*)(const Device* device, uint32_t type, StringView message,
                                         void* userdata1, void* userdata2);
using DeviceLostCallback = void (*)(const Device* device, uint32_t reason, StringView message, void* userdata1,
                                    void* userdata2);

// Passed by value at 40 bytes: 8 for the chain, 4 for mode plus 4 of padding, 8 for the callback
// and 16 for the user data. The user data pointers come back unchanged, so what they point to must
// live until the callback has run.
template <typename Callback>
struct CallbackInfo {
  const ChainedStruct* next_in_chain = nullptr;
  uint32_t mode = kCallbackModeAllowProcessEvents;
  Callback callback = nullptr;
  void* userdata1 = nullptr;
  void* userdata2 = nullptr;
};

// Has no mode field, unlike CallbackInfo, which makes it 32 bytes rather than 40. Using the
// template here would shift the callback and its user data by 8 bytes.
struct UncapturedErrorCallbackInfo {
  const ChainedStruct* next_in_chain = nullptr;
  UncapturedErrorCallback callback = nullptr;
  void* userdata1 = nullptr;
  void* userdata2 = nullptr;
};

struct RequestAdapterOptions {
  const ChainedStruct* next_in_chain = nullptr;
  uint32_t feature_level = kFeatureLevelCore;
  uint32_t power_preference = 0;
  Bool force_fallback_adapter = 0;
  uint32_t backend_type = kBackendUndefined;
  void* compatible_surface = nullptr;
};

// Serves both ways: the library fills it in for the GetLimits calls, and a device request reads it
// as demands. The undefined defaults let a request name just the limits it cares about. The 64-bit
// members force padding after the uniform buffer count and after max_vertex_buffers, so inserting
// or reordering a field moves those behind it.
struct Limits {
  const ChainedStruct* next_in_chain = nullptr;
  uint32_t max_texture_dimension_1d = kLimitU32Undefined;
  uint32_t max_texture_dimension_2d = kLimitU32Undefined;
  uint32_t max_texture_dimension_3d = kLimitU32Undefined;
  uint32_t max_texture_array_layers = kLimitU32Undefined;
  uint32_t max_bind_groups = kLimitU32Undefined;
  uint32_t max_bind_groups_plus_vertex_buffers = kLimitU32Undefined;
  uint32_t max_bindings_per_bind_group = kLimitU32Undefined;
  uint32_t max_dynamic_uniform_buffers_per_pipeline_layout = kLimitU32Undefined;
  uint32_t max_dynamic_storage_buffers_per_pipeline_layout = kLimitU32Undefined;
  uint32_t max_sampled_textures_per_shader_stage = kLimitU32Undefined;
  uint32_t max_samplers_per_shader_stage = kLimitU32Undefined;
  uint32_t max_storage_buffers_per_shader_stage = kLimitU32Undefined;
  uint32_t max_storage_textures_per_shader_stage = kLimitU32Undefined;
  uint32_t max_uniform_buffers_per_shader_stage = kLimitU32Undefined;
  uint64_t max_uniform_buffer_binding_size = kLimitU64Undefined;
  uint64_t max_storage_buffer_binding_size = kLimitU64Undefined;
  uint32_t min_uniform_buffer_offset_alignment = kLimitU32Undefined;
  uint32_t min_storage_buffer_offset_alignment = kLimitU32Undefined;
  uint32_t max_vertex_buffers = kLimitU32Undefined;
  uint64_t max_buffer_size = kLimitU64Undefined;
  uint32_t max_vertex_attributes = kLimitU32Undefined;
  uint32_t max_vertex_buffer_array_stride = kLimitU32Undefined;
  uint32_t max_inter_stage_shader_variables = kLimitU32Undefined;
  uint32_t max_color_attachments = kLimitU32Undefined;
  uint32_t max_color_attachment_bytes_per_sample = kLimitU32Undefined;
  uint32_t max_compute_workgroup_storage_size = kLimitU32Undefined;
  uint32_t max_compute_invocations_per_workgroup = kLimitU32Undefined;
  uint32_t max_compute_workgroup_size_x = kLimitU32Undefined;
  uint32_t max_compute_workgroup_size_y = kLimitU32Undefined;
  uint32_t max_compute_workgroup_size_z = kLimitU32Undefined;
  uint32_t max_compute_workgroups_per_dimension = kLimitU32Undefined;
  uint32_t max_immediate_size = kLimitU32Undefined;
  uint32_t max_storage_buffers_in_vertex_stage = kLimitU32Undefined;
  uint32_t max_storage_textures_in_vertex_stage = kLimitU32Undefined;
  uint32_t max_storage_buffers_in_fragment_stage = kLimitU32Undefined;
  uint32_t max_storage_textures_in_fragment_stage = kLimitU32Undefined;
};

// Filled by AdapterGetInfo, with strings that the library allocates. AdapterInfoFreeMembers
// releases them, after which the views in the caller's copy dangle, so text that is needed longer
// must be copied first.
struct AdapterInfo {
  const ChainedStruct* next_in_chain = nullptr;
  StringView vendor{};
  StringView architecture{};
  StringView device{};
  StringView description{};
  uint32_t backend_type = 0;
  uint32_t adapter_type = 0;
  uint32_t vendor_id = 0;
  uint32_t device_id = 0;
  uint32_t subgroup_min_size = 0;
  uint32_t subgroup_max_size = 0;
};

struct QueueDescriptor {
  const ChainedStruct* next_in_chain = nullptr;
  StringView label{};
};

// The queue descriptor and both callback infos are embedded by value, so a change in their size
// moves the fields behind them: 48 bytes come first, then 24, 40 and 32, giving 144.
struct DeviceDescriptor {
  const ChainedStruct* next_in_chain = nullptr;
  StringView label{};
  size_t required_feature_count = 0;
  const uint32_t* required_features = nullptr;
  // Null requests WebGPU's default limits, not the adapter's best. Larger buffers or bindings must
  // be asked for here, within what AdapterGetLimits reports.
  const Limits* required_limits = nullptr;
  QueueDescriptor default_queue{};
  CallbackInfo<DeviceLostCallback> device_lost_callback_info{};
  UncapturedErrorCallbackInfo uncaptured_error_callback_info{};
};

struct BufferDescriptor {
  const ChainedStruct* next_in_chain = nullptr;
  StringView label{};
  uint64_t usage = 0;
  uint64_t size = 0;
  Bool mapped_at_creation = 0;
};

// The chain header must stay the first member, because the library receives its address through
// ShaderModuleDescriptor::next_in_chain and reads the code behind it.
struct ShaderSourceWGSL {
  ChainedStruct chain{nullptr, kSTypeShaderSourceWGSL};
  StringView code{};
};

struct ShaderModuleDescriptor {
  const ChainedStruct* next_in_chain = nullptr;
  StringView label{};
};

// Stays incomplete: ComputeState holds just a pointer to it, so the layout is right while the
// count is 0 and the pointer null.
struct ConstantEntry;

struct ComputeState {
  const ChainedStruct* next_in_chain = nullptr;
  ShaderModule module = nullptr;
  // Left absent, it selects the module's compute entry point, which works only when the module has
  // exactly one.
  StringView entry_point{};
  size_t constant_count = 0;
  const ConstantEntry* constants = nullptr;
};

struct ComputePipelineDescriptor {
  const ChainedStruct* next_in_chain = nullptr;
  StringView label{};
  PipelineLayout layout = nullptr;  // none: the layout is derived from the shader
  ComputeState compute{};
};

// One buffer, sampler or texture view per entry; the other two handles stay null. The offset of a
// storage buffer must be a multiple of min_storage_buffer_offset_alignment.
struct BindGroupEntry {
  const ChainedStruct* next_in_chain = nullptr;
  uint32_t binding = 0;
  Buffer buffer = nullptr;
  uint64_t offset = 0;
  uint64_t size = kWholeSize;
  void* sampler = nullptr;
  void* texture_view = nullptr;
};

struct BindGroupDescriptor {
  const ChainedStruct* next_in_chain = nullptr;
  StringView label{};
  BindGroupLayout layout = nullptr;
  size_t entry_count = 0;
  const BindGroupEntry* entries = nullptr;
};

// These checks catch a missing, extra or wrongly sized field at compile time. Two swapped fields
// of equal width still pass. For BindGroupEntry the sum is 8 + 4 + 4 of padding + 5 * 8 = 56.
static_assert(sizeof(StringView) == 16);
static_assert(sizeof(CallbackInfo<BufferMapCallback>) == 40);
static_assert(sizeof(RequestAdapterOptions) == 32);
static_assert(sizeof(Limits) == 168);
static_assert(sizeof(AdapterInfo) == 96);
static_assert(sizeof(BufferDescriptor) == 48);
static_assert(sizeof(BindGroupEntry) == 56);

// The entry points, resolved by name from the loaded library.
struct Api {
  // The pointers have no defaults, so an Api must be value-initialised to start out null. Their
  // signatures are trusted as written: symbol lookup by name checks no types, and a wrong
  // parameter would show up only as a bad call at run time.
  Instance (*CreateInstance)(const void* descriptor);
  void (*InstanceRelease)(Instance);
  void (*InstanceProcessEvents)(Instance);
  Future (*InstanceRequestAdapter)(Instance, const RequestAdapterOptions*, CallbackInfo<RequestAdapterCallback>);
  uint32_t (*AdapterGetInfo)(Adapter, AdapterInfo*);
  void (*AdapterInfoFreeMembers)(AdapterInfo);
  uint32_t (*AdapterGetLimits)(Adapter, Limits*);
  Future (*AdapterRequestDevice)(Adapter, const DeviceDescriptor*, CallbackInfo<RequestDeviceCallback>);
  void (*AdapterRelease)(Adapter);
  uint32_t (*DeviceGetLimits)(Device, Limits*);
  Queue (*DeviceGetQueue)(Device);
  Buffer (*DeviceCreateBuffer)(Device, const BufferDescriptor*);
  ShaderModule (*DeviceCreateShaderModule)(Device, const ShaderModuleDescriptor*);
  ComputePipeline (*DeviceCreateComputePipeline)(Device, const ComputePipelineDescriptor*);
  BindGroup (*DeviceCreateBindGroup)(Device, const BindGroupDescriptor*);
  CommandEncoder (*DeviceCreateCommandEncoder)(Device, const void* descriptor);
  // Destroy ends the device and its resources at once, while Release gives up one reference to the
  // handle. Buffers have the same pair.
  void (*DeviceDestroy)(Device);
  void (*DeviceRelease)(Device);
  // The data is copied before the call returns, so the source can be reused at once. The write
  // takes effect ahead of later submits; offset and size must be multiples of 4.
  void (*QueueWriteBuffer)(Queue, Buffer, uint64_t offset, const void* data, size_t size);
  void (*QueueSubmit)(Queue, size_t count, const CommandBuffer* commands);
  void (*QueueRelease)(Queue);
  void (*BufferDestroy)(Buffer);
  void (*BufferRelease)(Buffer);
  // The buffer must not be used by submitted work from this call until BufferUnmap. The mapped
  // range can be fetched only after the callback reports success, and its pointer is dead after
  // the unmap.
  Future (*BufferMapAsync)(Buffer, uint64_t mode, size_t offset, size_t size, CallbackInfo<BufferMapCallback>);
  const void* (*BufferGetConstMappedRange)(Buffer, size_t offset, size_t size);
  void (*BufferUnmap)(Buffer);
  void (*ShaderModuleRelease)(ShaderModule);
  // Returns a new reference that the caller releases. When the pipeline's layout was derived from
  // its shader, bind groups made from this layout fit that pipeline alone.
  BindGroupLayout (*ComputePipelineGetBindGroupLayout)(ComputePipeline, uint32_t group);
  void (*ComputePipelineRelease)(ComputePipeline);
  void (*BindGroupLayoutRelease)(BindGroupLayout);
  void (*BindGroupRelease)(BindGroup);
  ComputePassEncoder (*CommandEncoderBeginComputePass)(CommandEncoder, const void* descriptor);
  void (*CommandEncoderCopyBufferToBuffer)(CommandEncoder, Buffer source, uint64_t source_offset, Buffer destination,
                                           uint64_t destination_offset, uint64_t size);
  // Passes must be ended before this call. The resulting command buffer can be submitted once, so
  // repeated work has to be encoded again.
  CommandBuffer (*CommandEncoderFinish)(CommandEncoder, const void* descriptor);
  void (*CommandEncoderRelease)(CommandEncoder);
  void (*CommandBufferRelease)(CommandBuffer);
  void (*ComputePassEncoderSetPipeline)(ComputePassEncoder, ComputePipeline);
  void (*ComputePassEncoderSetBindGroup)(ComputePassEncoder, uint32_t index, BindGroup, size_t offset_count,
                                         const uint32_t* offsets);
  // Counts are workgroups, not invocations: 1000 items at a workgroup size of 64 need (1000 + 63)
  // / 64 = 16 groups. Each count is bounded by max_compute_workgroups_per_dimension.
  void (*ComputePassEncoderDispatchWorkgroups)(ComputePassEncoder, uint32_t x, uint32_t y, uint32_t z);
  void (*ComputePassEncoderEnd)(ComputePassEncoder);
  void (*ComputePassEncoderRelease)(ComputePassEncoder);
};

}  // namespace vandrel::gpu::wgpu
