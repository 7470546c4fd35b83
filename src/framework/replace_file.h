// A file written whole or not at all. The bytes go to a new file in the
// target's own folder, are flushed to disk and only then take the target's
// name, so a full disk, a failed write or a kill part way leaves the file
// that stood there as it was, and no new file beside it.
//
// Usage:
//   replace_file_at(folder.get(), "model.vandra.json", bytes, existing ? &info : nullptr, Publish::Replace);
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace vandrel {

enum class Publish {
  Replace,    // takes the name whatever stands there now
  CreateNew,  // fails with EEXIST when the name is taken by then
};

// A step that failed: "open file" (making or naming the file) or "write file".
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
// O_PATH one is enough). With `replaced`, the status of the regular file that
// stands there, the new file takes its permission bits and, where it may, its
// owner and group; without it the usual mode for a new file (0666 less the
// umask). Never follows a link at `name`: a link there is replaced itself.
// Throws FileStepError.
void replace_file_at(int folder, const std::string& name, std::span<const std::uint8_t> bytes,
                     const struct stat* replaced, Publish publish);

// The same for a path the user chose in a native save dialog, links followed
// as they are in the dialog, so a link's target is what is replaced. Throws
// std::runtime_error with file_failure_text.
void replace_chosen_file(const std::filesystem::path& chosen, std::span<const std::uint8_t> bytes);

}  // namespace vandrel
