// The compiled-in page: Brotli-compressed files keyed by their path in the
// page build ("/index.html", "/assets/..."). A build step generates one
// table per page directory; see src/context/CMakeLists.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

struct AssetEntry {
  std::string_view key;                      // sorted ascending, byte-wise
  std::span<const std::uint8_t> compressed;  // Brotli stream
  std::size_t size = 0;                      // unpacked length
  // HTML entries: the policy hashes of their inline scripts, "'sha256-...'"
  // separated by blanks, computed when the table was built.
  std::string_view inline_script_hashes;
};

struct AssetTable {
  std::span<const AssetEntry> entries;
  std::span<const std::string_view> script_hashes;  // "'sha256-...'" per script
};

// Exact, case-sensitive key match; the unpacked bytes, or nullopt when the
// key is absent or its data does not unpack to the recorded size.
std::optional<std::vector<std::uint8_t>> get_asset(const AssetTable& table, std::string_view key);
bool has_asset(const AssetTable& table, std::string_view key);
// Empty when the key is absent or the entry has no inline scripts.
std::string_view inline_script_hashes(const AssetTable& table, std::string_view key);

}  // namespace vandrel
