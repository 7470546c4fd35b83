// A file written whole or not at all, and only where the user may write it.
// The bytes go to a new file in the target's own folder, are flushed to disk
// and only then take the target's name, so a full disk or a failed write
// part way leaves the file that stood there as it was, and no new file beside
// it. A kill part way leaves the old file whole too, but can leave a hidden
// ".vandrel-*.part" beside it: at any point of the write on a file system
// without unnamed files (O_TMPFILE), elsewhere only in the instant between
// naming the new file and renaming it. Where the new file could not stand in for the old one entirely
// (another owner or group, an attribute it cannot carry, a second hard link,
// a folder the user may not write, an append-only folder), the old file is
// written in place after every block the new bytes need is reserved, so a
// full disk still leaves it as it was; a kill during that write is not
// covered. No write leaves a set-id bit, whoever runs the host.
//
// Usage:
//   replace_file_at(folder.get(), "model.vandra.json", bytes, Publish::Replace);
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace vandrel {

enum class Publish {
  Replace,    // writes the regular file that stands there, or makes one
  CreateNew,  // fails with EEXIST when the name is taken by then
};

// A step that failed: "open file" (making, naming or opening the file) or "write file".
class FileStepError : public std::system_error {
 public:
  FileStepError(std::string_view step, int error);
  const std::string& step() const { return step_; }

 private:
  std::string step_;
};

// Writes every byte to `fd`, however many calls it takes. Throws FileStepError.
void write_all(int fd, std::span<const std::uint8_t> bytes);

// "failed to {step} at path: {path} with error: {reason} (os error {n})", the
// text every file failure of the host gives the page and the user.
std::string file_failure_text(std::string_view step, std::string_view path, int error);

// Writes `bytes` as the file `name` in the folder `folder` (a descriptor; an
// O_PATH one is enough). A file that stands there is first opened for
// writing, so one the user may not write is refused ("open file") untouched;
// the file then keeps its owner, group, extended attributes (an access list
// among them) and permission bits, set-id bits excepted. A new name gets the
// usual mode (0666 less the umask). A link at `name` is refused (ELOOP),
// never followed. Throws FileStepError.
void replace_file_at(int folder, const std::string& name, std::span<const std::uint8_t> bytes, Publish publish);

// The same for a path the user chose in a native save dialog. Links are
// followed as the file commands follow them: a link stays and the file it
// names is written, made if it is missing; a loop of links, a folder, or
// another user's link in a shared sticky folder is refused. Throws
// std::runtime_error with file_failure_text.
void replace_chosen_file(const std::filesystem::path& chosen, std::span<const std::uint8_t> bytes);

}  // namespace vandrel
