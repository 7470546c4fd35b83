// Reads a page directory from disk the way the table builder sees it, and
// checks a built asset table against it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/asset_table.h"

namespace vandrel::testing_support {

inline std::map<std::string, std::vector<std::uint8_t>> read_page_dir(const std::filesystem::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    files["/" + std::filesystem::relative(item.path(), root).generic_string()] = {
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return files;
}

// Every file below `root` comes back from `table` byte for byte, and the table holds nothing else.
inline void expect_table_holds_dir(const AssetTable& table, const std::filesystem::path& root) {
  const auto files = read_page_dir(root);
  ASSERT_EQ(table.entries.size(), files.size());
  for (const auto& [key, bytes] : files) {
    auto unpacked = get_asset(table, key);
    ASSERT_TRUE(unpacked) << key;
    // Compared as a whole: a failure would otherwise print every byte of a large file.
    EXPECT_TRUE(*unpacked == bytes) << key;
  }
}

}  // namespace vandrel::testing_support
