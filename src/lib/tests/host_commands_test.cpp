// Dispatch and argument decoding of the host's own commands.
#include "lib/host_commands.h"

#include <gtest/gtest.h>

#include "lib/command_args.h"

namespace vandrel {
namespace {
using nlohmann::json;

// `error` is the complete text expected, so a change of wording in the decoder shows up here.
struct DecodeCase {
  const char* name;
  const char* command;
  json args;
  const char* error;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class HostCommandDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(HostCommandDecoding, RejectsTheFirstBadKeyWithItsText) {
  const DecodeCase& c = GetParam();
  // Grants nothing, which is enough here: decoding fails before a path reaches the scope.
  permissions::FsScope scope;
  auto answer = run_host_command(c.command, c.args, scope);
  // A bad argument still gives an answer, because the name was recognised; an empty optional would
  // mean an unknown command.
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->error, c.error);
}

// The matrix with rows 4 1 and 1 3 in compressed sparse row form: rowPtr 0, 2, 4 gives each row
// two entries, and colIdx names their columns. It is valid as it stands, so a case that alters one
// key fails for that key.
const json kSystem = {{"values", {4.0, 1.0, 1.0, 3.0}}, {"colIdx", {0, 1, 0, 1}}, {"rowPtr", {0, 2, 4}},
                      {"rhs", {1.0, 2.0}}, {"n", 2}, {"maxIter", 0}, {"tolerance", 1e-10}};

// Works on a copy, so the cases can share one base. A discarded value removes the key; null cannot
// serve for that, since the case ToleranceNull sends null as a value.
json with(const json& base, const std::string& key, json value) {
  json out = base;
  if (value.is_discarded()) {
    out.erase(key);
  } else {
    out[key] = std::move(value);
  }
  return out;
}

// The library's marker for a value that was thrown away, which JSON text cannot express, so it
// does not collide with an argument under test.
const json kAbsent = json::value_t::discarded;

// With an empty object all seven keys of solve_gpu are missing, and `values` is named because it
// is decoded first. Elements count from 0, so the -1 in {0, -1} is element 1, and 4294967296 is
// one more than 32 bits hold. Arguments that are no object read as a missing key. The library
// takes a braced list of key and value pairs for an object, which makes the `rhs` case a map.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HostCommandDecoding,
    ::testing::Values(
        DecodeCase{"DwgPathMissing", "convert_dwg_to_dxf", json::object(),
                   "invalid args `dwgPath` for command `convert_dwg_to_dxf`: command convert_dwg_to_dxf missing "
                   "required key dwgPath"},
        DecodeCase{"DwgPathNotText", "convert_dwg_to_dxf", {{"dwgPath", 5}},
                   "invalid args `dwgPath` for command `convert_dwg_to_dxf`: invalid type: integer `5`, expected a "
                   "string"},
        DecodeCase{"ArgumentsNotAnObject", "convert_dwg_to_dxf", json::array({"/a.dwg"}),
                   "invalid args `dwgPath` for command `convert_dwg_to_dxf`: command convert_dwg_to_dxf missing "
                   "required key dwgPath"},
        DecodeCase{"ValuesMissingComesFirst", "solve_gpu", json::object(),
                   "invalid args `values` for command `solve_gpu`: command solve_gpu missing required key values"},
        DecodeCase{"ValuesElementNotANumber", "solve_gpu", with(kSystem, "values", {1.0, "x"}),
                   "invalid args `values` for command `solve_gpu`: invalid type: string \"x\", expected f64 (element 1)"},
        DecodeCase{"ColIdxNegative", "solve_gpu", with(kSystem, "colIdx", {0, -1}),
                   "invalid args `colIdx` for command `solve_gpu`: invalid value: integer `-1`, expected u32 (element 1)"},
        DecodeCase{"RowPtrFraction", "solve_gpu", with(kSystem, "rowPtr", {0, 1.5, 4}),
                   "invalid args `rowPtr` for command `solve_gpu`: invalid type: floating point `1.5`, expected u32 "
                   "(element 1)"},
        DecodeCase{"RowPtrOutOfRange", "solve_gpu", with(kSystem, "rowPtr", {0, 4294967296ULL}),
                   "invalid args `rowPtr` for command `solve_gpu`: invalid value: integer `4294967296`, expected u32 "
                   "(element 1)"},
        DecodeCase{"RhsNotAnArray", "solve_gpu", with(kSystem, "rhs", {{"a", 1}}),
                   "invalid args `rhs` for command `solve_gpu`: invalid type: a map, expected a sequence"},
        DecodeCase{"NMissing", "solve_gpu", with(kSystem, "n", kAbsent),
                   "invalid args `n` for command `solve_gpu`: command solve_gpu missing required key n"},
        DecodeCase{"MaxIterNegative", "solve_gpu", with(kSystem, "maxIter", -5),
                   "invalid args `maxIter` for command `solve_gpu`: invalid value: integer `-5`, expected a whole "
                   "number of at least 0"},
        DecodeCase{"MaxIterFraction", "solve_gpu", with(kSystem, "maxIter", 2.5),
                   "invalid args `maxIter` for command `solve_gpu`: invalid value: floating point `2.5`, expected a "
                   "whole number of at least 0"},
        DecodeCase{"MaxIterText", "solve_gpu", with(kSystem, "maxIter", "5000"),
                   "invalid args `maxIter` for command `solve_gpu`: invalid type: string \"5000\", expected a whole "
                   "number"},
        DecodeCase{"ToleranceText", "solve_gpu", with(kSystem, "tolerance", "small"),
                   "invalid args `tolerance` for command `solve_gpu`: invalid type: string \"small\", expected f64"},
        DecodeCase{"ToleranceNull", "solve_gpu", with(kSystem, "tolerance", nullptr),
                   "invalid args `tolerance` for command `solve_gpu`: invalid type: null, expected f64"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// The library stores a number as unsigned, signed or floating point, and the limit must decode
// alike from each: 4294967296 appears in both integer forms and 1e21 as floating point. 7.0 passes
// because it is whole, whereas 2.5 is refused in the cases above.
TEST(HostCommandArgs, IterationLimitTakesAnyWholeNumberAndCapsItAt32Bits) {
  struct Case {
    json given;
    std::uint32_t decoded;
  };
  const Case cases[] = {
      {0, 0},                                     // the default, 2n + 1000
      {1, 1},
      {5000, 5000},
      {4294967295u, 4294967295u},
      {std::uint64_t{4294967296}, 4294967295u},    // one past 32 bits
      {std::uint64_t{9007199254740991}, 4294967295u},  // the largest whole number a page has
      {std::int64_t{4294967296}, 4294967295u},     // the same, built as a signed integer
      {1e21, 4294967295u},                        // how a page writes still larger numbers
      {7.0, 7u},
  };
  for (const Case& c : cases) {
    const json args = {{"maxIter", c.given}};
    EXPECT_EQ(CommandArgs("solve_gpu", args).u32_capped("maxIter"), c.decoded) << c.given.dump();
  }
}

// 1 << 40 is 1099511627776, which is capped to 4294967295 instead of being refused.
TEST(HostCommandDispatch, SolveGpuWithALimitBeyond32BitsReachesTheSolver) {
  permissions::FsScope scope;
  auto answer = run_host_command("solve_gpu", with(kSystem, "maxIter", std::uint64_t{1} << 40), scope);
  ASSERT_TRUE(answer.has_value());
  // Whether a solver and an adapter are present depends on the build and the machine, so a failure
  // is accepted unless it concerns the arguments.
  if (!answer->ok) {
    // Searching backwards from position 0 looks at the start alone, so npos means that the text
    // does not begin with these words.
    EXPECT_EQ(answer->error.rfind("invalid args", 0), std::string::npos) << answer->error;
  }
}

TEST(HostCommandDispatch, ServesOnlyTheExactNames) {
  permissions::FsScope scope;
  // Near misses: other letter case, one character too many, a trailing space, a shortened name, no
  // name, and the name of a service command.
  for (const char* name : {"Solve_gpu", "CHECK_GPU", "convert_dwg_to_DXF", "solve_gpu_", "check_gpu ", "convert_dwg",
                           "", "plugin:fs|read_file"}) {
    EXPECT_FALSE(run_host_command(name, json::object(), scope).has_value()) << name;
  }
  // Two of these fail for want of arguments and still give an answer, so has_value tells whether
  // the name is known, not whether the command succeeded.
  for (const char* name : {"solve_gpu", "check_gpu", "convert_dwg_to_dxf"}) {
    EXPECT_TRUE(run_host_command(name, json::object(), scope).has_value()) << name;
  }
}

TEST(HostCommandDispatch, CheckGpuIgnoresItsArguments) {
  permissions::FsScope scope;
  auto answer = run_host_command("check_gpu", {{"anything", 1}}, scope);
  ASSERT_TRUE(answer.has_value());
  if (answer->ok) {
    // On success the page gets the adapter's description as plain text.
    EXPECT_TRUE(answer->value.is_string());
  } else {
    EXPECT_EQ(answer->error.rfind("invalid args", 0), std::string::npos) << answer->error;
  }
}

// The added key is one that solve_gpu does not read, and it must not make the call fail.
TEST(HostCommandDispatch, SolveGpuWithValidArgumentsReachesTheSolver) {
  permissions::FsScope scope;
  auto answer = run_host_command("solve_gpu", with(kSystem, "extra", "ignored"), scope);
  ASSERT_TRUE(answer.has_value());
  if (answer->ok) {
    ASSERT_TRUE(answer->value.is_array());
    // One number for each unknown, as `n` is 2.
    EXPECT_EQ(answer->value.size(), 2u);
  } else {
    EXPECT_EQ(answer->error.rfind("invalid args", 0), std::string::npos) << answer->error;
  }
}

}  // namespace
}  // namespace vandrel
