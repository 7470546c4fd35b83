/*
 * Finds compiled-in files by key and unpacks them on request. The lookups share one binary search,
 * so the entries must stay sorted byte-wise by key, or existing keys may be missed. Each get_asset
 * call decompresses afresh into a vector the caller owns.
 */
#include "framework/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>

namespace vandrel {

namespace {
const AssetEntry* find_entry(const AssetTable& table, std::string_view key) {
  auto it = std::lower_bound(table.entries.begin(), table.entries.end(), key,
                             [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  // lower_bound stops at the first key not less than the wanted one: "/b" among "/a" and "/c"
  // stops at "/c", so equality must still be checked.
  return (it != table.entries.end() && it->key == key) ? &*it : nullptr;
}
}  // namespace

bool has_asset(const AssetTable& table, std::string_view key) { return find_entry(table, key) != nullptr; }

std::string_view inline_script_hashes(const AssetTable& table, std::string_view key) {
  const AssetEntry* entry = find_entry(table, key);
  return entry ? entry->inline_script_hashes : std::string_view{};
}

std::optional<std::vector<std::uint8_t>> get_asset(const AssetTable& table, std::string_view key) {
  const AssetEntry* entry = find_entry(table, key);
  if (!entry) return std::nullopt;
  std::vector<std::uint8_t> out(entry->size);
  // Goes in as the buffer's capacity and comes back as the bytes written, which is why it is
  // compared with the recorded size afterwards.
  std::size_t out_size = out.size();
  // An empty file still has a (tiny) Brotli stream; the decoder wants a
  // non-null output pointer either way.
  std::uint8_t dummy = 0;
  auto result = BrotliDecoderDecompress(entry->compressed.size(), entry->compressed.data(), &out_size,
                                        out.empty() ? &dummy : out.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != entry->size) return std::nullopt;
  return out;
}

}  // namespace vandrel
