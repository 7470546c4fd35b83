/*
 * Cuts named sections out of one WGSL text and joins the helpers and a kernel into a shader,
 * replacing the size placeholders last so that both parts get them.
 */
#include "kernels.h"

#include <stdexcept>

#include "cg_driver.h"

namespace vandrel::gpu {

extern const char kKernelSource[];

namespace {

constexpr std::string_view kMarker = "//#section ";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string_view kernel_section(std::string_view name) {
  const std::string_view source(kKernelSource);
  const std::string header = std::string(kMarker) + std::string(name) + "\n";
  size_t start = source.find(header);
  // A header counts only at the start of a line.
  if (start == std::string_view::npos || (start != 0 && source[start - 1] != '\n')) {
    throw std::out_of_range("no WGSL section " + std::string(name));
  }
  start += header.size();
  size_t end = source.find("\n" + std::string(kMarker), start);
  // The + 1 keeps the section's final newline, so text appended after it starts on a new line.
  end = end == std::string_view::npos ? source.size() : end + 1;
  return source.substr(start, end - start);
}

std::string kernel_text(std::string_view name) {
  std::string text = std::string(kernel_section("ds")) + std::string(kernel_section(name));
  replace_all(text, "{{WORKGROUP_SIZE}}", std::to_string(kWorkgroupSize));
  replace_all(text, "{{HALF_WORKGROUP_SIZE}}", std::to_string(kWorkgroupSize / 2));
  return text;
}

}  // namespace vandrel::gpu
