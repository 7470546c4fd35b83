#include "framework/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "permissions/fs_scope.h"
#include "permissions/no_follow.h"

namespace vandrel {
namespace {

using permissions::Fd;

constexpr int kNameTries = 16;

[[noreturn]] void fail(std::string_view step, int error) { throw FileStepError(step, error); }

// Hidden, and short enough beside any target name that fits the folder.
std::string spare_name() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char text[40];
  std::snprintf(text, sizeof text, ".vandrel-%016llx.part", static_cast<unsigned long long>(random()));
  return text;
}

// The names of a file's extended attributes; empty where the file system has
// none, nothing when they cannot be listed.
std::optional<std::vector<std::string>> attribute_names(int fd) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? std::make_optional<std::vector<std::string>>() : std::nullopt;
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return std::nullopt;  // ERANGE: the list grew in between
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::find(list.begin() + at, list.end(), '\0') - list.begin();
    names.emplace_back(list.data() + at, end - at);
    at = end + 1;
  }
  return names;
}

std::optional<std::vector<char>> attribute_value(int fd, const std::string& name) {
  std::vector<char> value;
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
  }
}

// Gives `to` exactly the extended attributes of `from`; false where one cannot
// be read or set. One the new file brought of its own (a folder's default
// access list) goes, as the old file did not have it.
bool copy_attributes(int from, int to) {
  const auto wanted = attribute_names(from);
  const auto present = attribute_names(to);
  if (!wanted || !present) return false;
  for (const std::string& name : *wanted) {
    const auto value = attribute_value(from, name);
    if (!value) return false;
    if (attribute_value(to, name) == value) continue;
    if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  for (const std::string& name : *present) {
    if (std::find(wanted->begin(), wanted->end(), name) != wanted->end()) continue;
    if (::fremovexattr(to, name.c_str()) != 0) return false;
  }
  return true;
}

// The new name on disk too; the file itself already is. A failure here no
// longer concerns the bytes, so it is not reported.
void flush_folder(int folder) {
  const Fd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable) ::fsync(readable.get());
}

// Whether a name given in the folder stays there: in an append-only folder
// (chattr +a) a name can be added but never renamed over another or removed,
// so a spare name could take no target's place and would be left behind.
bool names_stay(int folder) {
  struct statx info {};
  if (::statx(folder, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_TYPE, &info) != 0) return false;
  return (info.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
}

// The new file until it is published: closed, and removed if it has a name
// by then, whatever way the write ends.
class NewFile {
 public:
  explicit NewFile(int folder) : folder_(folder), names_stay_(names_stay(folder)) {}
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!spare_.empty()) ::unlinkat(folder_, spare_.c_str(), 0);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // An unnamed file in the folder where the file system has them, else one
  // under a spare name where that name can go again. Answers the error, 0
  // when made.
  int open(mode_t mode) {
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) return 0;
    // EISDIR and EINVAL: a kernel or file system without unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    if (names_stay_) return EOPNOTSUPP;
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
      const std::string name = spare_name();
      fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        spare_ = name;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  // Makes the new file the old one's equal in all but its bytes; false where
  // it cannot be (an owner or group this user may not give, an attribute it
  // may not set). Set-id bits are never given: the new bytes are not what
  // their owner made set-id.
  bool take_status_of(int old, const struct stat& replaced) {
    struct stat own {};
    if (::fstat(fd_, &own) != 0) fail("write file", errno);
    if (own.st_uid != replaced.st_uid && ::fchown(fd_, replaced.st_uid, static_cast<gid_t>(-1)) != 0) return false;
    if (own.st_gid != replaced.st_gid && ::fchown(fd_, static_cast<uid_t>(-1), replaced.st_gid) != 0) return false;
    if (!copy_attributes(old, fd_)) return false;
    // Last: the mode's group bits are an access list's mask, set here as the old file has it.
    if (::fchmod(fd_, replaced.st_mode & 01777) != 0) fail("write file", errno);
    return true;
  }

  // The bytes, on disk before the file takes `name`, and the name on disk too.
  void write_and_publish(std::span<const std::uint8_t> bytes, const std::string& name, Publish publish) {
    write_all(fd_, bytes);
    if (::fsync(fd_) != 0) fail("write file", errno);
    this->publish(name, publish);
    flush_folder(folder_);
  }

 private:
  void publish(const std::string& name, Publish publish) {
    // Where names stay, the file is always unnamed until here and takes the
    // target's name itself; nothing stood there when the write began.
    if (publish == Publish::CreateNew || names_stay_) {
      const int done = unnamed() ? link_as(name)
                                 : ::renameat2(folder_, spare_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE);
      if (done != 0) fail(errno == EEXIST ? "open file" : "write file", errno);
    } else {
      if (unnamed()) name_spare();
      if (::renameat(folder_, spare_.c_str(), folder_, name.c_str()) != 0) fail("write file", errno);
    }
    spare_.clear();
  }

  bool unnamed() const { return spare_.empty(); }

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

  int folder_;
  bool names_stay_;
  int fd_ = -1;
  std::string spare_;
};

void write_new(int folder, const std::string& name, std::span<const std::uint8_t> bytes, Publish publish) {
  NewFile file(folder);
  if (const int error = file.open(0666)) fail("open file", error);
  file.write_and_publish(bytes, name, publish);
}

// A new file in the old one's place, where it can take that place entirely;
// false, with nothing changed, where it cannot.
bool replace_by_rename(int folder, const std::string& name, std::span<const std::uint8_t> bytes, int old,
                       const struct stat& replaced) {
  // A second name would keep the old bytes, and its holder expects the same
  // file; in a folder whose names stay, the old one could not be renamed over.
  if (replaced.st_nlink != 1 || names_stay(folder)) return false;
  NewFile file(folder);
  // Private until it has the old file's owner and mode.
  if (const int error = file.open(0600)) {
    if (error == EACCES || error == EPERM) return false;  // a folder the user may not write
    fail("open file", error);
  }
  // Settled before a byte is written, so a file that must be written in place costs no second write.
  if (!file.take_status_of(old, replaced)) return false;
  file.write_and_publish(bytes, name, Publish::Replace);
  return true;
}

// The old file written in place, as a plain save does. Every block the new
// bytes need is reserved first, the holes of a sparse file among them, so a
// disk without that room refuses the write before a byte of the old file
// changes. A file system that cannot reserve (EOPNOTSUPP) is written without.
void overwrite(int old, const struct stat& replaced, std::span<const std::uint8_t> bytes) {
  const off_t old_size = replaced.st_size;
  const auto size = static_cast<off_t>(bytes.size());
  try {
    if (size > 0 && ::fallocate(old, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
      fail("write file", errno);
    }
    // Before the first new byte. The kernel clears set-id bits on a write
    // only where the writer is not privileged; a user who may not change the
    // mode is such a writer, so EPERM leaves it to the kernel.
    if ((replaced.st_mode & (S_ISUID | S_ISGID)) != 0 && ::fchmod(old, replaced.st_mode & 01777) != 0 &&
        errno != EPERM) {
      fail("write file", errno);
    }
    write_all(old, bytes);
  } catch (const FileStepError&) {
    // What the reservation added beyond the old end goes again.
    if (size > old_size) {
      [[maybe_unused]] const int ignored = ::ftruncate(old, old_size);
    }
    throw;
  }
  if (size < old_size && ::ftruncate(old, size) != 0) fail("write file", errno);
  if (::fsync(old) != 0) fail("write file", errno);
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

void replace_file_at(int folder, const std::string& name, std::span<const std::uint8_t> bytes, Publish publish) {
  if (publish == Publish::CreateNew) return write_new(folder, name, bytes, publish);
  // The file itself is asked, as a plain save asks it: renaming over it needs
  // only the folder, and would replace a file the user may not write.
  // O_NONBLOCK: a FIFO swapped in is refused, not waited on.
  const Fd old(::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!old) {
    if (errno != ENOENT) fail("open file", errno);
    return write_new(folder, name, bytes, publish);
  }
  struct stat replaced {};
  if (::fstat(old.get(), &replaced) != 0) fail("open file", errno);
  if (!S_ISREG(replaced.st_mode)) fail("open file", ENXIO);
  if (!replace_by_rename(folder, name, bytes, old.get(), replaced)) overwrite(old.get(), replaced, bytes);
}

void replace_chosen_file(const std::filesystem::path& chosen, std::span<const std::uint8_t> bytes) {
  std::filesystem::path path = chosen;
  try {
    try {
      path = permissions::resolve_path(chosen.string());
    } catch (const permissions::ScopeError& e) {
      throw FileStepError("open file", e.code().value() != 0 ? e.code().value() : EINVAL);
    }
    const std::string name = path.filename().string();
    if (name.empty()) throw FileStepError("open file", EISDIR);
    const Fd folder(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) throw FileStepError("open file", errno);
    struct stat info {};
    if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode)) {
      // A folder, or a FIFO or device that opening for writing would wait on or drive.
      throw FileStepError("open file", S_ISDIR(info.st_mode) ? EISDIR : ENXIO);
    }
    replace_file_at(folder.get(), name, bytes, Publish::Replace);
  } catch (const FileStepError& e) {
    throw std::runtime_error(file_failure_text(e.step(), path.string(), e.code().value()));
  }
}

}  // namespace vandrel
