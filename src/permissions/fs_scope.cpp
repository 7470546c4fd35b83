#include "permissions/fs_scope.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "permissions/glob_pattern.h"

namespace vandrel::permissions {
namespace fs = std::filesystem;

namespace {

// The same bound the kernel puts on following links in one lookup.
constexpr int kMaxLinkHops = 40;

std::string directory_pattern(const fs::path& dir, DirectoryDepth depth) {
  std::string base = glob_escape(dir.native());
  if (base.empty() || base.back() != '/') base.push_back('/');
  return base + (depth == DirectoryDepth::Recursive ? "**" : "*");
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// kept whatever this machine's setting, since the host follows links itself:
// in a sticky folder that every user may write, such as /tmp, anyone may
// plant a link, so one is followed only where the user or the folder's owner
// owns it. Otherwise a stranger's link would aim the user's save at any file
// of the user's.
bool may_follow(const struct stat& link, const struct stat& folder) {
  constexpr mode_t shared = S_ISVTX | S_IWOTH;
  return link.st_uid == ::geteuid() || (folder.st_mode & shared) != shared || link.st_uid == folder.st_uid;
}

}  // namespace

fs::path resolve_path(std::string_view path) {
  const fs::path given{std::string(path)};
  if (path.empty() || !given.is_absolute()) throw ScopeError("path must be absolute: " + std::string(path));
  const auto failure = [&](int error) {
    const std::error_code code(error, std::generic_category());
    return ScopeError(std::string(path) + ": " + code.message(), code);
  };
  // One component at a time, as the kernel looks a path up, so that every
  // link on the way is seen and checked. The next component is last.
  std::vector<fs::path> left;
  const auto push_front = [&left](const fs::path& p) {
    const fs::path relative = p.relative_path();
    for (auto it = relative.end(); it != relative.begin();) left.push_back(*--it);
  };
  push_front(given);
  fs::path resolved = "/";
  int hops = 0;
  while (!left.empty()) {
    const fs::path part = std::move(left.back());
    left.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    fs::path next = resolved / part;
    struct stat link {};
    if (::lstat(next.c_str(), &link) != 0) {
      // The part that does not exist yet is taken as written.
      if (errno != ENOENT && errno != ENOTDIR) throw failure(errno);
      resolved = std::move(next);
      continue;
    }
    if (!S_ISLNK(link.st_mode)) {
      resolved = std::move(next);
      continue;
    }
    if (++hops > kMaxLinkHops) throw failure(ELOOP);
    struct stat folder {};
    if (::lstat(resolved.c_str(), &folder) != 0) throw failure(errno);
    if (!may_follow(link, folder)) throw failure(EACCES);
    std::error_code ec;
    const fs::path target = fs::read_symlink(next, ec);
    if (ec) throw failure(ec.value());
    if (target.empty()) throw failure(ENOENT);
    if (target.is_absolute()) resolved = "/";
    push_front(target);
  }
  return resolved;
}

std::string forbidden_path_message(std::string_view path) { return "forbidden path: " + std::string(path); }

void FsScope::add_pattern(std::string pattern) {
  std::lock_guard lock(mutex_);
  if (std::find(patterns_.begin(), patterns_.end(), pattern) == patterns_.end()) patterns_.push_back(std::move(pattern));
}

void FsScope::allow_file(std::string_view path) { add_pattern(glob_escape(resolve_path(path).native())); }

void FsScope::allow_directory(std::string_view path, DirectoryDepth depth) {
  const fs::path dir = resolve_path(path);
  add_pattern(glob_escape(dir.native()));
  add_pattern(directory_pattern(dir, depth));
}

bool FsScope::allow_dropped(std::string_view path) {
  // The kind is read on the resolved path, and that path is what is granted:
  // a link that dangles, or one swapped in after the drop, adds nothing.
  const fs::path resolved = resolve_path(path);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(resolved, ec);
  if (ec) return false;
  if (fs::is_regular_file(status)) {
    add_pattern(glob_escape(resolved.native()));
    return true;
  }
  if (fs::is_directory(status)) {
    add_pattern(glob_escape(resolved.native()));
    add_pattern(directory_pattern(resolved, DirectoryDepth::Recursive));
    return true;
  }
  return false;
}

std::variant<fs::path, std::string> FsScope::check(std::string_view path) const {
  fs::path resolved;
  try {
    resolved = resolve_path(path);
  } catch (const ScopeError&) {
    return forbidden_path_message(path);
  }
  std::lock_guard lock(mutex_);
  for (const std::string& pattern : patterns_) {
    if (glob_match(pattern, resolved.native())) return resolved;
  }
  return forbidden_path_message(path);
}

std::vector<std::string> FsScope::patterns() const {
  std::lock_guard lock(mutex_);
  return patterns_;
}

}  // namespace vandrel::permissions
