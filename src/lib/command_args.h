// Strict decoding of a host command's JSON arguments, key by key. A missing
// key or a value of the wrong kind throws CommandError with the text
// "invalid args `{key}` for command `{command}`: {detail}".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vandrel {

class CommandArgs {
 public:
  CommandArgs(std::string_view command, const nlohmann::json& args) : command_(command), args_(args) {}

  std::string text(std::string_view key) const;
  double f64(std::string_view key) const;
  std::uint32_t u32(std::string_view key) const;
  // Any whole number from 0 up, larger ones capped at the 32-bit maximum:
  // for limits, where "more than the host can count" means "no limit".
  std::uint32_t u32_capped(std::string_view key) const;
  std::vector<double> f64_array(std::string_view key) const;
  std::vector<std::uint32_t> u32_array(std::string_view key) const;

 private:
  const nlohmann::json& require(std::string_view key) const;
  [[noreturn]] void fail(std::string_view key, const std::string& detail) const;

  std::string command_;
  const nlohmann::json& args_;
};

}  // namespace vandrel
