/*
 * Turns the JSON arguments of a command into C++ values and words the error when one does not fit.
 * Each accessor looks its key up through require, checks the JSON kind, then converts; a mismatch
 * goes to fail, which throws. The free helpers only build message text, because the key and
 * command names are added in one place. Nothing is changed or cached, so accessors can be called
 * in any order.
 */
#include "lib/command_args.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "lib/command_error.h"

namespace vandrel {
namespace {
using nlohmann::json;

// For scalars the value is quoted through dump, so strings appear with JSON quotes and escapes.
// Arrays and maps are only named, which keeps large arguments out of the message.
std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean `" + value.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case json::value_t::string: return "string " + value.dump();
    case json::value_t::array: return "a sequence";
    case json::value_t::object: return "a map";
    default: return "a value";
  }
}

// For true where a u32 is wanted this gives "invalid type: boolean `true`, expected u32".
std::string invalid_type(const json& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

// The detail when `value` is no unsigned integer up to `max`, or nothing.
std::optional<std::string> unsigned_mismatch(const json& value, std::uint64_t max, std::string_view expected) {
  // Parsed JSON holds non-negative integers as unsigned, built JSON may not.
  if (!value.is_number_integer()) return invalid_type(value, expected);
  // The sign is tested before the cast because -1 would otherwise turn into 2^64 - 1. A float such
  // as 5.0 was already refused above, even though it is whole.
  const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= max
                                               : value.get<std::int64_t>() >= 0 &&
                                                     static_cast<std::uint64_t>(value.get<std::int64_t>()) <= max;
  if (fits) return std::nullopt;
  return "invalid value: " + describe(value) + ", expected " + std::string(expected);
}

// The converter appends to the output or returns a mismatch, and the first mismatch ends the loop.
// Callers must test detail, not the result, since an empty array is valid input. For [1, -2] as
// u32 the detail ends in "(element 1)", counting from 0.
template <typename T, typename Convert>
std::vector<T> decode_array(const json& value, Convert convert, std::string& detail) {
  std::vector<T> out;
  if (!value.is_array()) {
    detail = invalid_type(value, "a sequence");
    return out;
  }
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (auto mismatch = convert(value[i], out)) {
      detail = *mismatch + " (element " + std::to_string(i) + ")";
      return {};
    }
  }
  return out;
}

}  // namespace

// Returns a reference into the caller's JSON, which must outlive this object. Arguments that are
// no object count as lacking the key, while a key holding null is found and then fails the type
// check.
const json& CommandArgs::require(std::string_view key) const {
  if (args_.is_object()) {
    auto it = args_.find(key);
    if (it != args_.end()) return *it;
  }
  fail(key, "command " + command_ + " missing required key " + std::string(key));
}

// Never returns, which is why callers can end on it without a return value.
void CommandArgs::fail(std::string_view key, const std::string& detail) const {
  throw CommandError("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + detail);
}

std::string CommandArgs::text(std::string_view key) const {
  const json& value = require(key);
  if (!value.is_string()) fail(key, invalid_type(value, "a string"));
  return value.get<std::string>();
}

// Integers are accepted too; beyond 2^53 the conversion may round.
double CommandArgs::f64(std::string_view key) const {
  const json& value = require(key);
  if (!value.is_number()) fail(key, invalid_type(value, "f64"));
  return value.get<double>();
}

std::uint32_t CommandArgs::u32(std::string_view key) const {
  const json& value = require(key);
  if (auto mismatch = unsigned_mismatch(value, std::numeric_limits<std::uint32_t>::max(), "u32")) fail(key, *mismatch);
  return value.get<std::uint32_t>();
}

// The integer forms are handled first, so they are capped without passing through a double:
// 4294967296 becomes 4294967295.
std::uint32_t CommandArgs::u32_capped(std::string_view key) const {
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  const json& value = require(key);
  if (value.is_number_unsigned()) return static_cast<std::uint32_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), kMax));
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint32_t>(std::min<std::int64_t>(value.get<std::int64_t>(), kMax));
  // The page's numbers are doubles; one past 2^64 is written "1e+20" and so on.
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // The range is compared before the cast, since converting a double that does not fit is
    // undefined. So 3.0 gives 3 and 1e20 gives the maximum, while 2.5 and -1.0 fall through to the
    // error.
    if (v >= 0 && std::floor(v) == v) return v >= double(kMax) ? kMax : static_cast<std::uint32_t>(v);
  }
  if (value.is_number()) fail(key, "invalid value: " + describe(value) + ", expected a whole number of at least 0");
  fail(key, invalid_type(value, "a whole number"));
}

std::vector<double> CommandArgs::f64_array(std::string_view key) const {
  std::string detail;
  // A single bad element rejects the whole array, so no caller gets a partial result.
  auto out = decode_array<double>(
      require(key),
      [](const json& element, std::vector<double>& into) -> std::optional<std::string> {
        if (!element.is_number()) return invalid_type(element, "f64");
        into.push_back(element.get<double>());
        return std::nullopt;
      },
      detail);
  if (!detail.empty()) fail(key, detail);
  return out;
}

std::vector<std::uint32_t> CommandArgs::u32_array(std::string_view key) const {
  std::string detail;
  auto out = decode_array<std::uint32_t>(
      require(key),
      [](const json& element, std::vector<std::uint32_t>& into) -> std::optional<std::string> {
        // Negative, fractional and oversized elements are refused here rather than capped as in
        // u32_capped, so the cast below cannot lose anything.
        if (auto mismatch = unsigned_mismatch(element, std::numeric_limits<std::uint32_t>::max(), "u32")) return mismatch;
        into.push_back(element.get<std::uint32_t>());
        return std::nullopt;
      },
      detail);
  if (!detail.empty()) fail(key, detail);
  return out;
}

}  // namespace vandrel
