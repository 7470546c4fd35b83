/*
 * Turns a drawing that the scope admits into DXF text by running `dwg2dxf` on a copy. A conversion
 * checks the path, copies the bytes into a fresh private folder, runs the converter there and
 * reads the file left beside the copy. Each step throws a CommandError in its own words, and the
 * folder's destructor clears up however the conversion ends.
 */
#include "lib/dwg_conversion.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

#include "lib/child_process.h"
#include "lib/command_error.h"
#include "lib/utf8_text.h"
#include "permissions/no_follow.h"

namespace vandrel {
namespace fs = std::filesystem;

namespace {

// Fixed names inside the private folder; `dwg2dxf` derives the output name.
constexpr const char* kDrawingName = "drawing.dwg";
constexpr const char* kOutputName = "drawing.dxf";

CommandError run_failure(const std::string& detail) { return CommandError("Failed to run dwg2dxf: " + detail); }

// The converter's complaint for the page: its end, where the reason usually
// stands, and a mark when the front was cut.
std::string failure_text(const ChildOutcome& outcome) {
  std::string_view kept = outcome.standard_error;
  // The text goes out unmarked only when nothing was lost, here or in the child runner, which
  // counts bytes it no longer keeps.
  if (outcome.standard_error_bytes <= kShownErrorBytes && kept.size() == outcome.standard_error_bytes)
    return utf8_lossy(kept);
  // The cut counts bytes and may land inside a UTF-8 sequence, so the lossy conversion has to come
  // after it.
  if (kept.size() > kShownErrorBytes) kept.remove_prefix(kept.size() - kShownErrorBytes);
  return "[cut: only the last " + std::to_string(kept.size()) + " of " + std::to_string(outcome.standard_error_bytes) +
         " bytes shown]\n" + utf8_lossy(kept);
}

// The drawing copied into the private folder through a descriptor opened
// without following links: what the scope checked is what is copied.
void copy_drawing(const fs::path& drawing, std::string_view dwg_path, const fs::path& copy) {
  permissions::Fd in;
  try {
    in = permissions::open_regular_no_follow(drawing, O_RDONLY);
  } catch (const permissions::NotRegularFile&) {
    throw CommandError("File not found: " + std::string(dwg_path));
  } catch (const std::system_error& e) {
    // A link on the way is answered as a forbidden path; the remaining open errors read as a
    // missing file.
    if (permissions::is_link_on_the_way(e.code())) throw CommandError(permissions::forbidden_path_message(dwg_path));
    throw CommandError("File not found: " + std::string(dwg_path));
  }
  // O_EXCL insists on creating the file, so nothing already standing at that name is written
  // through.
  permissions::Fd out(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!out) throw run_failure(std::error_code(errno, std::generic_category()).message());
  std::array<char, 65536> buffer;
  for (;;) {
    ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    // A signal can interrupt the read before a byte arrives; that calls for another try, not for a
    // failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw run_failure(std::error_code(errno, std::generic_category()).message());
    if (n == 0) break;
    // write may take less than it is given: if 40000 of 65536 bytes go out, the next round sends
    // the other 25536 from that offset.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.get(), buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) throw run_failure(std::error_code(errno, std::generic_category()).message());
      done += w;
    }
  }
}

// A folder only this user can enter, removed with everything in it on every
// way out of the conversion.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) throw run_failure(ec.message());
    std::string templ = (base / "vandrel-dwg-XXXXXX").string();
    // mkdtemp fills in the X letters in place, hence the writable string. A throw here skips the
    // destructor, which is right while no folder exists.
    if (::mkdtemp(templ.data()) == nullptr) throw run_failure(std::error_code(errno, std::generic_category()).message());
    path_ = templ;
  }
  ~PrivateFolder() {
    // With an error_code, a failed removal is dropped instead of thrown out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Two owners of one path would remove the folder while the other still uses it.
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
  // Error text is mended, the drawing's text is not: a replacement character would change the
  // user's data unnoticed.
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
  // Yields a refusal text or the path to use from here on; the page's own spelling then serves
  // only for messages.
  auto checked = scope.check(dwg_path);
  if (auto* refusal = std::get_if<std::string>(&checked)) throw CommandError(*refusal);
  const fs::path drawing = std::get<fs::path>(checked);

  std::error_code ec;
  // Turns away folders, pipes and missing files before a folder is made or a process started.
  const fs::file_status status = fs::status(drawing, ec);
  if (ec || !fs::is_regular_file(status)) throw CommandError("File not found: " + std::string(dwg_path));

  // Lives until the result has been built, so the DXF is read before its folder goes.
  PrivateFolder folder;
  const fs::path copy = folder.path() / kDrawingName;
  copy_drawing(drawing, dwg_path, copy);

  ChildOutcome outcome;
  try {
    outcome = run_child({"dwg2dxf", copy.string()}, folder.path(), limits.timeout);
  } catch (const SpawnError& e) {
    // Only this code earns the install hint; a converter without execute permission reads "Failed
    // to run dwg2dxf: Permission denied".
    if (e.code() == std::errc::no_such_file_or_directory) throw CommandError(missing_converter_message());
    throw run_failure(e.code().message());
  } catch (const ChildTimeout& e) {
    throw run_failure(e.what());
  } catch (const std::system_error& e) {
    throw run_failure(e.code().message());
  }
  if (!outcome.success) throw CommandError("dwg2dxf failed: " + failure_text(outcome));

  const fs::path output = folder.path() / kOutputName;
  // A converter can report success and still write nothing.
  if (!fs::exists(output, ec)) throw CommandError("dwg2dxf did not produce a DXF file");
  return read_converted(output);
}

}  // namespace vandrel
