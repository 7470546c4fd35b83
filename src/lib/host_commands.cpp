/*
 * Looks a command up in a fixed table, decodes its arguments, runs it and wraps the outcome in an
 * Answer. Table functions return their value or throw, and run_host_command catches. Without the
 * GPU solver built in, both GPU commands keep their names and answer with an error.
 */
#include "lib/host_commands.h"

#include <array>
#include <string_view>
#include <variant>

#include "lib/command_args.h"
#include "lib/command_error.h"
#include "lib/dwg_conversion.h"

#ifdef VANDREL_HAVE_GPU_SOLVER
#include "gpu_solver/gpu_solver.h"
#endif

namespace vandrel {
namespace {
using nlohmann::json;

#ifdef VANDREL_HAVE_GPU_SOLVER
// The string alternative is the error. The reference points into `result`, so a temporary must be
// used up within the same expression, as both callers do.
template <typename T>
const T& value_or_throw(const std::variant<T, std::string>& result) {
  if (auto* error = std::get_if<std::string>(&result)) throw CommandError(*error);
  return std::get<T>(result);
}
#endif

json check_gpu(const CommandArgs&, const permissions::FsScope&) {
#ifdef VANDREL_HAVE_GPU_SOLVER
  return gpu::describe_adapter(value_or_throw(gpu::check_gpu()));
#else
  throw CommandError("No GPU adapter available");
#endif
}

json solve_gpu(const CommandArgs& args, const permissions::FsScope&) {
  // Decoded in this order so the first bad key is the one reported.
  auto values = args.f64_array("values");
  auto col_idx = args.u32_array("colIdx");
  auto row_ptr = args.u32_array("rowPtr");
  auto rhs = args.f64_array("rhs");
  const std::uint32_t n = args.u32("n");
  // A limit past 32 bits is capped, not refused: 4294967296 becomes 4294967295.
  const std::uint32_t max_iter = args.u32_capped("maxIter");
  const double tolerance = args.f64("tolerance");
#ifdef VANDREL_HAVE_GPU_SOLVER
  const gpu::CsrSystem system{std::move(values), std::move(col_idx), std::move(row_ptr), std::move(rhs), n};
  return value_or_throw(gpu::solve_gpu(system, max_iter, tolerance));
#else
  (void)n, (void)max_iter, (void)tolerance;
  // Reached with every argument decoded, so bad arguments are reported in this build too.
  throw CommandError("No GPU adapter available");
#endif
}

json convert_dwg(const CommandArgs& args, const permissions::FsScope& scope) {
  return convert_dwg_to_dxf(args.text("dwgPath"), scope);
}

struct HostCommand {
  std::string_view name;
  json (*run)(const CommandArgs&, const permissions::FsScope&);
};

constexpr std::array<HostCommand, 3> kCommands{{
    {"solve_gpu", solve_gpu},
    {"check_gpu", check_gpu},
    {"convert_dwg_to_dxf", convert_dwg},
}};

}  // namespace

std::optional<Answer> run_host_command(const std::string& command, const json& args,
                                       const permissions::FsScope& scope) {
  for (const HostCommand& host_command : kCommands) {
    if (host_command.name != command) continue;
    try {
      // Arguments are decoded inside this call, so a bad one takes the same way out as a failed
      // command.
      return Answer{true, host_command.run(CommandArgs(command, args), scope), {}};
    } catch (const std::exception& e) {
      // The one place where a command's failure becomes the page's error text.
      return Answer{false, nullptr, e.what()};
    }
  }
  return std::nullopt;
}

}  // namespace vandrel
