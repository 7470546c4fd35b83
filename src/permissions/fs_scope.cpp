#include "permissions/fs_scope.h"

#include <algorithm>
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

}  // namespace

fs::path resolve_path(std::string_view path) {
  fs::path current{std::string(path)};
  if (path.empty() || !current.is_absolute()) throw ScopeError("path must be absolute: " + std::string(path));
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    // Resolves the existing prefix with the links in it; the part that does
    // not exist yet is folded lexically.
    fs::path resolved = fs::weakly_canonical(current, ec);
    if (ec) throw ScopeError(std::string(path) + ": " + ec.message(), ec);
    resolved = resolved.lexically_normal();
    // weakly_canonical stops at a dangling link and keeps it; opening it would
    // create or read its target, so follow it by hand.
    if (!fs::is_symlink(fs::symlink_status(resolved, ec))) return resolved;
    fs::path target = fs::read_symlink(resolved, ec);
    if (ec) throw ScopeError(std::string(path) + ": " + ec.message(), ec);
    current = target.is_absolute() ? target : resolved.parent_path() / target;
  }
  const std::error_code loop = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  throw ScopeError(std::string(path) + ": " + loop.message(), loop);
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
