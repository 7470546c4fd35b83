// The file-system scope: the places the page's file commands may touch. It
// starts empty and only grows, through the user's own dialog choices and
// drops. Every path is resolved (".." folded, symbolic links followed, a file
// that does not exist yet taken through its parent) before it is matched, and
// the file commands work on the resolved path so that what was checked is
// what is opened. A link in a sticky folder that every user may write is
// followed only where the kernel's link protection would follow it.
#pragma once

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace vandrel::permissions {

// A path that cannot be resolved (relative, a loop of links, another user's
// link in a shared sticky folder, a system error), with the error code where
// there is one.
class ScopeError : public std::runtime_error {
 public:
  explicit ScopeError(const std::string& message, std::error_code code = {})
      : std::runtime_error(message), code_(code) {}
  const std::error_code& code() const { return code_; }

 private:
  std::error_code code_;
};

// The absolute, link-free form of `path`, which need not exist. A link in a
// sticky, world-writable folder (/tmp) is followed only where its owner is the
// user or the folder's owner, as the kernel's fs.protected_symlinks has it;
// otherwise EACCES. Throws ScopeError.
std::filesystem::path resolve_path(std::string_view path);

// "forbidden path: {path}".
std::string forbidden_path_message(std::string_view path);

enum class DirectoryDepth { DirectEntries, Recursive };

// Thread-safe: drops arrive on the main thread, file commands elsewhere.
class FsScope {
 public:
  // The add operations throw ScopeError when the path cannot be resolved.
  void allow_file(std::string_view path);
  void allow_directory(std::string_view path, DirectoryDepth depth);
  // A dropped path, links followed: a regular file as that file, a folder as
  // the whole tree below it. Anything else (a dangling link, a path gone
  // since the drop, a FIFO or device) adds nothing; the answer tells.
  bool allow_dropped(std::string_view path);

  // The resolved path when the scope allows `path`, otherwise the refusal
  // text for the page.
  std::variant<std::filesystem::path, std::string> check(std::string_view path) const;

  std::vector<std::string> patterns() const;

 private:
  void add_pattern(std::string pattern);

  mutable std::mutex mutex_;
  std::vector<std::string> patterns_;
};

}  // namespace vandrel::permissions
