#include "lib/dwg_conversion.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

#include "lib/child_process.h"
#include "lib/command_error.h"
#include "lib/utf8_text.h"

namespace vandrel {
namespace fs = std::filesystem;

namespace {

// Fixed names inside the private folder; `dwg2dxf` derives the output name.
constexpr const char* kDrawingName = "drawing.dwg";
constexpr const char* kOutputName = "drawing.dxf";

CommandError run_failure(const std::string& detail) { return CommandError("Failed to run dwg2dxf: " + detail); }

// A folder only this user can enter, removed with everything in it on every
// way out of the conversion.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) throw run_failure(ec.message());
    std::string templ = (base / "vandrel-dwg-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) throw run_failure(std::error_code(errno, std::generic_category()).message());
    path_ = templ;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string read_converted(const fs::path& output) {
  const auto failure = [] {
    return CommandError("Failed to read converted DXF: " + std::error_code(errno, std::generic_category()).message());
  };
  std::ifstream in(output, std::ios::binary);
  if (!in) throw failure();
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw failure();
  if (!is_valid_utf8(text)) throw CommandError("Failed to read converted DXF: stream did not contain valid UTF-8");
  return text;
}

}  // namespace

std::string missing_converter_message() {
  // Debian 12 has no LibreDWG package, so no package name is promised there.
  return "dwg2dxf not found. Install LibreDWG:\n"
         "\u2022 Linux: build LibreDWG from https://www.gnu.org/software/libredwg/ "
         "(Debian 12 has no package for it) and put dwg2dxf on the PATH\n"
         "\u2022 macOS: brew install libredwg\n"
         "\u2022 Windows: download from https://github.com/LibreDWG/libredwg/releases";
}

std::string convert_dwg_to_dxf(std::string_view dwg_path, const permissions::FsScope& scope,
                               const DwgConversionLimits& limits) {
  auto checked = scope.check(dwg_path);
  if (auto* refusal = std::get_if<std::string>(&checked)) throw CommandError(*refusal);
  const fs::path drawing = std::get<fs::path>(checked);

  std::error_code ec;
  const fs::file_status status = fs::status(drawing, ec);
  if (ec || !fs::is_regular_file(status)) throw CommandError("File not found: " + std::string(dwg_path));

  PrivateFolder folder;
  const fs::path copy = folder.path() / kDrawingName;
  if (!fs::copy_file(drawing, copy, ec)) throw run_failure(ec.message());

  ChildOutcome outcome;
  try {
    outcome = run_child({"dwg2dxf", copy.string()}, folder.path(), limits.timeout);
  } catch (const SpawnError& e) {
    if (e.code() == std::errc::no_such_file_or_directory) throw CommandError(missing_converter_message());
    throw run_failure(e.code().message());
  } catch (const ChildTimeout& e) {
    throw run_failure(e.what());
  } catch (const std::system_error& e) {
    throw run_failure(e.code().message());
  }
  if (!outcome.success) throw CommandError("dwg2dxf failed: " + utf8_lossy(outcome.standard_error));

  const fs::path output = folder.path() / kOutputName;
  if (!fs::exists(output, ec)) throw CommandError("dwg2dxf did not produce a DXF file");
  return read_converted(output);
}

}  // namespace vandrel
