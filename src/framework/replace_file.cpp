#include "framework/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace vandrel {
namespace {

constexpr int kNameTries = 16;

[[noreturn]] void fail(std::string_view step, int error) { throw FileStepError(step, error); }

// Hidden, and short enough beside any target name that fits the folder.
std::string spare_name() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char text[40];
  std::snprintf(text, sizeof text, ".vandrel-%016llx.part", static_cast<unsigned long long>(random()));
  return text;
}

// The new file until it is published: closed, and removed if it has a name
// by then, whatever way the write ends.
class NewFile {
 public:
  explicit NewFile(int folder) : folder_(folder) {}
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!spare_.empty()) ::unlinkat(folder_, spare_.c_str(), 0);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // An unnamed file in the folder where the file system has them, else one
  // under a spare name. Answers whether it is unnamed.
  bool open(mode_t mode) {
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) return true;
    // EISDIR and EINVAL: a kernel or file system without unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail("open file", errno);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
      const std::string name = spare_name();
      fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        spare_ = name;
        return false;
      }
      if (errno != EEXIST) fail("open file", errno);
    }
    fail("open file", EEXIST);
  }

  void write(std::span<const std::uint8_t> bytes) { write_all(fd_, bytes); }

  void keep_status_of(const struct stat& replaced) {
    // Owner first: a change of owner clears the set-id bits that the mode then restores.
    struct stat own {};
    if (::fstat(fd_, &own) == 0 && (own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid)) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, replaced.st_uid, replaced.st_gid);  // allowed only to some
    }
    if (::fchmod(fd_, replaced.st_mode & 07777) != 0) fail("write file", errno);
  }

  void flush() {
    if (::fsync(fd_) != 0) fail("write file", errno);
  }

  // Gives the unnamed file the name `name`. Through /proc, which needs no
  // privilege; AT_EMPTY_PATH where /proc is missing needs CAP_DAC_READ_SEARCH.
  int link_as(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    return ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH);
  }

  void name_spare() {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
      std::string name = spare_name();
      if (link_as(name) == 0) {
        spare_ = std::move(name);
        return;
      }
      if (errno != EEXIST) fail("write file", errno);
    }
    fail("write file", EEXIST);
  }

  void publish(const std::string& name, Publish publish, bool unnamed) {
    if (publish == Publish::CreateNew) {
      const int done = unnamed ? link_as(name)
                               : ::renameat2(folder_, spare_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE);
      if (done != 0) fail(errno == EEXIST ? "open file" : "write file", errno);
    } else {
      if (unnamed) name_spare();
      if (::renameat(folder_, spare_.c_str(), folder_, name.c_str()) != 0) fail("write file", errno);
    }
    spare_.clear();
  }

 private:
  int folder_;
  int fd_ = -1;
  std::string spare_;
};

struct OwnedFd {
  explicit OwnedFd(int fd) : fd(fd) {}
  ~OwnedFd() {
    if (fd >= 0) ::close(fd);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  const int fd;
};

// The new name on disk too; the file itself already is. A failure here no
// longer concerns the bytes, so it is not reported.
void flush_folder(int folder) {
  const OwnedFd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.fd >= 0) ::fsync(readable.fd);
}

}  // namespace

FileStepError::FileStepError(std::string_view step, int error)
    : std::system_error(error, std::generic_category(), std::string(step)), step_(step) {}

void write_all(int fd, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("write file", errno);
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

std::string file_failure_text(std::string_view step, std::string_view path, int error) {
  return "failed to " + std::string(step) + " at path: " + std::string(path) + " with error: " + std::strerror(error) +
         " (os error " + std::to_string(error) + ")";
}

void replace_file_at(int folder, const std::string& name, std::span<const std::uint8_t> bytes,
                     const struct stat* replaced, Publish publish) {
  NewFile file(folder);
  // A replacement is private until it has the old file's mode.
  const bool unnamed = file.open(replaced ? 0600 : 0666);
  file.write(bytes);
  if (replaced) file.keep_status_of(*replaced);
  file.flush();
  file.publish(name, publish, unnamed);
  flush_folder(folder);
}

void replace_chosen_file(const std::filesystem::path& chosen, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::weakly_canonical(chosen, ec);
  if (ec) path = chosen;
  const std::string name = path.filename().string();
  try {
    if (name.empty()) throw FileStepError("open file", EISDIR);
    const OwnedFd folder(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0) throw FileStepError("open file", errno);
    struct stat info {};
    const bool exists = ::fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(info.st_mode)) throw FileStepError("open file", EISDIR);
    replace_file_at(folder.fd, name, bytes, exists && S_ISREG(info.st_mode) ? &info : nullptr, Publish::Replace);
  } catch (const FileStepError& e) {
    throw std::runtime_error(file_failure_text(e.step(), path.string(), e.code().value()));
  }
}

}  // namespace vandrel
