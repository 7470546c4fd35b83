// Opening what the scope checked, and nothing else. FsScope::check answers a
// link-free absolute path; between that check and the open any local process
// may swap a folder on the way for a link to somewhere else. These functions
// walk the path one component at a time from "/", each step relative to the
// previous folder's descriptor and refusing links, so a link that appears
// after the check is never followed: the walk fails with ELOOP instead.
//
// Usage:
//   std::string name;
//   Fd folder = open_parent_no_follow(resolved, name);      // throws std::system_error
//   Fd file(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vandrel::permissions {

// An owned file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// The folder `dir` (absolute, without "." or ".."), opened for lookups
// (O_PATH) without following a link anywhere on the way. Throws
// std::system_error: ELOOP when a component is a link, ENOTDIR when one is
// no folder, ENOENT when one is missing.
Fd open_directory_no_follow(const std::filesystem::path& dir);

// The folder that holds `path`, as above; `name` receives the last component.
Fd open_parent_no_follow(const std::filesystem::path& path, std::string& name);

// Thrown when a path names a FIFO, a device, a socket or a folder where a
// regular file is wanted.
class NotRegularFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `path` opened with `flags` (O_RDONLY, or O_WRONLY with O_CREAT and the
// like) as a regular file: no link followed on the way or at the end, and
// O_NONBLOCK so that a FIFO never holds the caller. Throws NotRegularFile
// (message: the path), or std::system_error as above.
Fd open_regular_no_follow(const std::filesystem::path& path, int flags, mode_t mode = 0666);

// True for the error codes that mean a link sat on the way.
inline bool is_link_on_the_way(const std::error_code& code) { return code == std::errc::too_many_symbolic_link_levels; }

}  // namespace vandrel::permissions
