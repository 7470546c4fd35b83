/*
 * Reaches a file or folder from "/" one component at a time, so that no link is followed on the
 * way. The open of a regular file first splits off the last name, has the folder walk reach its
 * parent, and then opens that name relative to the parent's descriptor. Failed system calls leave
 * as std::system_error with errno and the whole requested path, not the component that failed.
 */
#include "permissions/no_follow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vandrel::permissions {
namespace fs = std::filesystem;

namespace {
[[noreturn]] void fail(int error, const fs::path& path) {
  throw std::system_error(error, std::generic_category(), path.string());
}

// One step down from `parent`. O_PATH needs no read permission on the
// folder, and with O_NOFOLLOW it opens a link itself, which fstat then shows.
Fd step(int parent, const std::string& component, const fs::path& path) {
  Fd next(::openat(parent, component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!next) fail(errno, path);
  struct stat info {};
  if (::fstat(next.get(), &info) != 0) fail(errno, path);
  if (S_ISLNK(info.st_mode)) fail(ELOOP, path);
  if (!S_ISDIR(info.st_mode)) fail(ENOTDIR, path);
  return next;
}
}  // namespace

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

// Without the self-check, a self-move would close the descriptor and then keep its stale number.
Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd open_directory_no_follow(const fs::path& dir) {
  if (!dir.is_absolute()) fail(EINVAL, dir);
  Fd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!current) fail(errno, dir);
  for (const fs::path& part : dir.relative_path()) {
    const std::string component = part.string();
    if (component.empty()) continue;  // a trailing "/"
    if (component == "." || component == "..") fail(EINVAL, dir);
    // `step` needs the old folder open; the assignment closes it only afterwards.
    current = step(current.get(), component, dir);
  }
  return current;
}

Fd open_parent_no_follow(const fs::path& path, std::string& name) {
  const fs::path parent = path.parent_path();
  name = path.filename().string();
  // "/a/b/" and "/" both have an empty filename and end here with EINVAL.
  if (name.empty() || name == "." || name == ".." || parent == path) fail(EINVAL, path);
  return open_directory_no_follow(parent);
}

Fd open_regular_no_follow(const fs::path& path, int flags, mode_t mode) {
  std::string name;
  Fd parent = open_parent_no_follow(path, name);
  Fd file(::openat(parent.get(), name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
  // ENXIO: a FIFO that nobody reads, opened for writing.
  if (!file && (errno == ENXIO || errno == EISDIR)) throw NotRegularFile(path.string());
  if (!file) fail(errno, path);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) fail(errno, path);
  // Tested on the open descriptor, so renaming the path meanwhile cannot change the answer.
  if (!S_ISREG(info.st_mode)) throw NotRegularFile(path.string());
  return file;
}

}  // namespace vandrel::permissions
