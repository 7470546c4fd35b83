// Owned Dawn objects and the operations the solver builds from them: the
// adapter choice, the device with the limits the kernels need, buffers,
// pipelines, passes and read-back mappings.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cg_driver.h"
#include "webgpu_api.h"

namespace vandrel::gpu::dawn {

using namespace std::chrono_literals;

inline constexpr auto kWaitLimit = 600s;
inline constexpr uint32_t kStorageBuffersNeeded = 5;

inline std::string to_string(wgpu::StringView view) {
  if (view.data == nullptr) return {};
  return view.length == wgpu::kStrlen ? std::string(view.data) : std::string(view.data, view.length);
}

inline wgpu::StringView view_of(const std::string& text) { return {text.data(), text.size()}; }

// Owns one reference of an interface object.
template <typename T>
class Ref {
 public:
  using Release = void (*)(T);
  Ref() = default;
  Ref(T handle, Release release) : handle_(handle), release_(release) {}
  Ref(Ref&& other) noexcept : handle_(other.handle_), release_(other.release_) { other.handle_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = other.handle_;
      release_ = other.release_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { reset(); }
  T get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  void reset() {
    if (handle_ != nullptr) release_(handle_);
    handle_ = nullptr;
  }
  T handle_ = nullptr;
  Release release_ = nullptr;
};

// A buffer is destroyed (its memory freed at once) before its reference goes.
class OwnedBuffer {
 public:
  OwnedBuffer() = default;
  OwnedBuffer(const wgpu::Api* api, wgpu::Buffer buffer, uint64_t size) : api_(api), buffer_(buffer), size_(size) {}
  OwnedBuffer(OwnedBuffer&& other) noexcept { *this = std::move(other); }
  OwnedBuffer& operator=(OwnedBuffer&& other) noexcept {
    if (this != &other) {
      reset();
      api_ = other.api_;
      buffer_ = other.buffer_;
      size_ = other.size_;
      other.buffer_ = nullptr;
    }
    return *this;
  }
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  ~OwnedBuffer() { reset(); }
  wgpu::Buffer get() const { return buffer_; }
  uint64_t size() const { return size_; }

 private:
  void reset() {
    if (buffer_ != nullptr) {
      api_->BufferDestroy(buffer_);
      api_->BufferRelease(buffer_);
    }
    buffer_ = nullptr;
  }
  const wgpu::Api* api_ = nullptr;
  wgpu::Buffer buffer_ = nullptr;
  uint64_t size_ = 0;
};

// Errors the device reports through its callbacks. It outlives the instance,
// so callbacks cancelled during tear-down still find it.
struct DeviceEvents {
  std::optional<std::string> error;
  bool torn_down = false;

  static void on_uncaptured(const wgpu::Device*, uint32_t type, wgpu::StringView message, void* self, void*) {
    auto& events = *static_cast<DeviceEvents*>(self);
    if (events.error) return;
    const char* kind = type == wgpu::kErrorTypeOutOfMemory ? "GPU out of memory: "
                       : type == wgpu::kErrorTypeValidation ? "GPU validation error: "
                                                           : "GPU error: ";
    events.error = kind + to_string(message);
  }
  static void on_lost(const wgpu::Device*, uint32_t reason, wgpu::StringView message, void* self, void*) {
    auto& events = *static_cast<DeviceEvents*>(self);
    if (events.torn_down || events.error || reason == wgpu::kDeviceLostReasonDestroyed ||
        reason == wgpu::kDeviceLostReasonCallbackCancelled) {
      return;
    }
    events.error = "GPU device lost: " + to_string(message);
  }
};

// A one-shot channel for one mapping's result. The sender travels with the
// mapping's callback; if it is dropped unsent, the receiver sees it closed.
struct MapChannel {
  std::optional<MapResult> value;
  bool closed = false;
};

class MapSender {
 public:
  explicit MapSender(std::shared_ptr<MapChannel> channel) : channel_(std::move(channel)) {}
  MapSender(const MapSender&) = delete;
  MapSender& operator=(const MapSender&) = delete;
  ~MapSender() {
    if (!channel_->value) channel_->closed = true;
  }
  void send(MapResult result) { channel_->value = std::move(result); }

 private:
  std::shared_ptr<MapChannel> channel_;
};

struct Gpu {
  const wgpu::Api* api = nullptr;
  std::unique_ptr<DeviceEvents> events = std::make_unique<DeviceEvents>();
  Ref<wgpu::Instance> instance;
  Ref<wgpu::Adapter> adapter;
  Ref<wgpu::Device> device;
  Ref<wgpu::Queue> queue;

  Gpu() = default;
  Gpu(Gpu&&) = default;
  Gpu& operator=(Gpu&&) = delete;  // the callbacks hold the events' address
  ~Gpu() {
    if (device) api->DeviceDestroy(device.get());
    if (events) events->torn_down = true;
    queue = {};
    device = {};
    adapter = {};
    if (instance) api->InstanceProcessEvents(instance.get());
    instance = {};
  }

  // Spins the instance's event loop until done() holds.
  template <typename Done>
  bool wait(Done done) const {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (true) {
      api->InstanceProcessEvents(instance.get());
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(50us);
    }
  }
};

// Vulkan first, then OpenGL ES at the compatibility feature level.
std::variant<Gpu, std::string> open_adapter();
// The device and its queue, or "Failed to create GPU device: ..." and the like.
std::optional<std::string> open_device(Gpu& gpu);

OwnedBuffer create_buffer(const Gpu& gpu, uint64_t size, uint64_t usage);

// Storage buffers are never empty: a zero-sized binding is invalid, and the
// kernels take their loop bounds from row_ptr, not from these lengths.
template <typename T>
OwnedBuffer create_storage(const Gpu& gpu, const std::vector<T>& contents, uint64_t extra_usage = 0) {
  const uint64_t bytes = std::max<uint64_t>(contents.size() * sizeof(T), 8);
  OwnedBuffer buffer =
      create_buffer(gpu, bytes, wgpu::kBufferUsageStorage | wgpu::kBufferUsageCopyDst | extra_usage);
  if (!contents.empty()) {
    gpu.api->QueueWriteBuffer(gpu.queue.get(), buffer.get(), 0, contents.data(), contents.size() * sizeof(T));
  }
  return buffer;
}

struct Pipeline {
  Ref<wgpu::ComputePipeline> pipeline;
  Ref<wgpu::BindGroupLayout> layout;
};

Pipeline create_pipeline(const Gpu& gpu, std::string_view kernel);
Ref<wgpu::BindGroup> create_bind_group(const Gpu& gpu, const Pipeline& pipeline,
                                       std::initializer_list<const OwnedBuffer*> buffers);
void record_pass(const Gpu& gpu, wgpu::CommandEncoder encoder, const Pipeline& pipeline,
                 const Ref<wgpu::BindGroup>& group, uint32_t workgroups);
Ref<wgpu::CommandEncoder> create_encoder(const Gpu& gpu);
void submit(const Gpu& gpu, Ref<wgpu::CommandEncoder> encoder);

// Requests a read mapping of the whole buffer; its result arrives in the channel.
std::shared_ptr<MapChannel> request_map(const Gpu& gpu, const OwnedBuffer& buffer);
void wait_for(const Gpu& gpu, std::initializer_list<std::shared_ptr<MapChannel>> channels);
MapResult receive(const std::shared_ptr<MapChannel>& channel);

// Reads a mapped buffer's bytes after a successful mapping, then unmaps it.
template <typename T>
std::vector<T> read_mapped(const Gpu& gpu, const OwnedBuffer& buffer, size_t count) {
  std::vector<T> out(count);
  const void* data = gpu.api->BufferGetConstMappedRange(buffer.get(), 0, buffer.size());
  if (data != nullptr) std::memcpy(out.data(), data, count * sizeof(T));
  gpu.api->BufferUnmap(buffer.get());
  return out;
}

// The double-single arithmetic checked on the device; the failure text, or none.
std::optional<std::string> run_self_test(const Gpu& gpu);

}  // namespace vandrel::gpu::dawn
